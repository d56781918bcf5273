/*
 * Sets the process-wide decode key, either from the key's memory or from two texts. Result codes
 * go to the caller and not to the last error.
 */
#include "decode_key_methods.h"

#include "keycore/runs/decode_key.h"
#include "keycore/runs/stored_decode_key.h"
#include "module_state.h"

namespace jbelmarex {

int read_stored_decode_key(const std::string& key_path) {
  // Reading fills this copy, so a failure after some bytes cannot leave a half-changed decode key.
  DecodeKey key = keyaccess::runs::stored_decode_key();
  const int rc = KeyHold::hold([&] {
    return keyaccess::runs::load_decode_key(
        [&](std::int16_t address, std::uint8_t& value) {
          return KeyHold::commands().read_byte(value, address, key_path.c_str());
        },
        key);
  });
  if (rc == 0) keyaccess::runs::set_stored_decode_key(key);
  return rc;
}

void set_decode_key_from_hex(const std::string& hex1, const std::string& hex2) {
  keyaccess::runs::set_stored_decode_key_from_hex(hex1.c_str(), hex2.c_str());
}

}  // namespace jbelmarex
