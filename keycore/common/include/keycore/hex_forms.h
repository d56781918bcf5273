// The hexadecimal forms in which 32-bit values, passwords and 8-byte keys travel as text.
#pragma once
#include <cstdint>

namespace keyaccess {

// Reads the text from its last character back; letters in either case, any other
// character counts 0 but keeps its place; wraps at 32 bits, so only the last eight count.
std::uint32_t hex_to_long(const char* text);
// The KeyPassword of two texts: each value most significant byte first, h1 then h2.
void hex_pair_to_bytes(const char* h1, const char* h2, std::uint8_t* out);
// Bytes 0-3 and 4-7, each read least significant first, as lower-case hex without leading
// zeros; each text buffer holds at least 9 bytes.
void long_pair_to_hex(const std::uint8_t* bytes, char* text1, char* text2);

}  // namespace keyaccess
