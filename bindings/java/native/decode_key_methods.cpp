#include "decode_key_methods.h"

#include "keyaccess/hex_forms.h"
#include "keyaccess/runs/decode_key.h"
#include "module_state.h"

namespace jbelmarex {

int read_stored_decode_key(const std::string& key_path) {
  DecodeKey key = key_register_block().decode_key();
  const int rc = hold_key([&] {
    return keyaccess::runs::load_decode_key(
        [&](std::int16_t address, std::uint8_t& value) {
          return user_key().read_byte(value, address, key_path.c_str());
        },
        key);
  });
  if (rc == 0) key_register_block().set_decode_key(key);
  return rc;
}

void set_decode_key_from_hex(const std::string& hex1, const std::string& hex2) {
  DecodeKey key;
  keyaccess::hex_pair_to_bytes(hex1.c_str(), hex2.c_str(), key.data());
  key_register_block().set_decode_key(key);
}

}  // namespace jbelmarex
