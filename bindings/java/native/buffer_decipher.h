// The first 16 bytes of the code buffer deciphered in the key.
#pragma once
#include <string>

namespace jbelmarex {

// Code buffer bytes 0 to 15 deciphered in place under the key of two hexadecimal texts, each
// 8-byte piece in its own hold with up to three tries; replaced only when both succeeded. A
// buffer shorter than 16 bytes is refused before the key is asked.
int decipher_code_buffer(const std::string& hex1, const std::string& hex2, const std::string& key_path);

}  // namespace jbelmarex
