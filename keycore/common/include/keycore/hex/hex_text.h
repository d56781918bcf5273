// Hexadecimal text forms shared by the key-access libraries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace keyaccess::hex {

// Reads text as a hexadecimal number from its last character back: 0-9 and A-F in either
// case; any other character counts as 0 but keeps its place; the arithmetic wraps at 32
// bits, so only the last eight characters count. The empty text gives 0.
std::uint32_t hex_to_long(std::string_view text);

// Writes two lower-case digits per byte and a terminating zero (2 * bytes.size() + 1).
void bytes_to_hex(std::span<const std::uint8_t> bytes, char* out);

// Reads text two characters at a time (one at an odd end) with hex_to_long and stores the
// low 8 bits of each pair in out[i / 2] ((text.size() + 1) / 2 bytes). Returns the value
// of the last pair, 0 for the empty text.
std::uint32_t hex_to_bytes(std::string_view text, std::uint8_t* out);

}  // namespace keyaccess::hex
