// The master key's two commands: identity and 8-byte encipherment. Request bytes and reply
// checks only; the exchange itself is a KeyTransport (the HID one in the library, a scripted
// one in tests). Each returns 0 or a negative code and writes its outputs only on 0.
#pragma once
#include <cstdint>
#include <span>

#include "keycore/key_transport.h"

namespace masterkey {

inline constexpr std::uint8_t kMasterKeyVersion = 17;  // what a master key reports as version

class MasterKeyCommands {
 public:
  explicit MasterKeyCommands(keyaccess::KeyTransport& transport) : transport_(transport) {}

  // Command 0x01 on the first master key.
  int get_id_version(std::int32_t& id, std::int32_t& version);
  // Command 0x06: enciphers data in place under the custom key (k1, k2).
  int encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> data);

 private:
  keyaccess::KeyTransport& transport_;
};

}  // namespace masterkey
