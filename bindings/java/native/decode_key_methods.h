// The decode key under which the key deciphers compiled sets for Cal_2.
#pragma once
#include <string>

namespace jbelmarex {

// Memory bytes 0 to 7 of the key, all read in one hold, as the decode key. On failure the
// decode key stays as it was.
int read_stored_decode_key(const std::string& key_path);
// The decode key of two hexadecimal texts.
void set_decode_key_from_hex(const std::string& hex1, const std::string& hex2);

}  // namespace jbelmarex
