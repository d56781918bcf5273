// The hexadecimal forms in which 32-bit values, passwords, 8-byte keys and byte strings
// travel as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace keyaccess {

// Reads text as a hexadecimal number from its last character back: 0-9 and A-F in either
// case; any other character counts as 0 but keeps its place; the arithmetic wraps at 32
// bits, so only the last eight characters count. The empty text gives 0.
std::uint32_t hex_to_long(std::string_view text);
// The KeyPassword of two texts (a null text counts as empty): each value most significant
// byte first, h1 then h2.
void hex_pair_to_bytes(const char* h1, const char* h2, std::uint8_t* out);
// Bytes 0-3 and 4-7, each read least significant first, as lower-case hex without leading
// zeros; each text buffer holds at least 9 bytes.
void long_pair_to_hex(const std::uint8_t* bytes, char* text1, char* text2);

// Writes two lower-case digits per byte and a terminating zero (2 * bytes.size() + 1).
void bytes_to_hex(std::span<const std::uint8_t> bytes, char* out);
// Reads text two characters at a time (one at an odd end) with hex_to_long and stores the
// low 8 bits of each pair in out[i / 2] ((text.size() + 1) / 2 bytes). Returns the value
// of the last pair, 0 for the empty text.
std::uint32_t hex_to_bytes(std::string_view text, std::uint8_t* out);

}  // namespace keyaccess
