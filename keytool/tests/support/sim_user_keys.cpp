/*
 * Adds simulated clock keys, reads their protected bytes directly, builds enciphered sets and
 * injects failures into byte access. RecordingKeys passes each call on to the real access class
 * unless its turn to fail has come.
 */
#include "sim_user_keys.h"

#include <algorithm>

#include "testsupport/master_key_cipher.h"

namespace keytool::testing {

std::string AddClockKey(testsupport::SimKeys& keys, const std::string& name, std::uint32_t id) {
  return keys.add_user_key(name, id, keysim::kUserKeyVersion, keysim::kClockKeyType);
}

std::string ProtectedBytes(const testsupport::SimKeys& keys, const std::string& name, std::size_t address,
                           std::size_t count) {
  const keysim::KeyState key = keys.state(name);
  // The range address to address + count must lie inside the protected area; nothing checks it
  // here.
  return std::string(key.protected_area.begin() + static_cast<long>(address),
                     key.protected_area.begin() + static_cast<long>(address + count));
}

std::string CompiledSet(const std::vector<std::uint8_t>& codes, std::uint32_t k1, std::uint32_t k2) {
  std::vector<std::uint8_t> plain = codes;
  // An empty set still becomes one whole block. Filler goes in two bytes at a time, so codes must
  // have an even length: 2 bytes get seven fillers to reach 16.
  while (plain.empty() || plain.size() % 16 != 0) {
    plain.push_back(0x0C);  // filler
    plain.push_back(0x00);
  }
  const std::vector<std::uint8_t> enciphered = testsupport::master_key_encipher(plain, k1, k2);
  return std::string(enciphered.begin(), enciphered.end());
}

std::int32_t RecordingKeys::BReadEx(std::int32_t address, std::uint8_t& value, const std::string& path) {
  if (Fails()) return fail_code;
  return QorvKeyAccess::BReadEx(address, value, path);
}

std::int32_t RecordingKeys::BWriteEx(std::int32_t value, std::int32_t address, const std::string& path) {
  if (Fails()) return fail_code;
  // Recorded before the write is tried, so the list also holds values the key refused, but not
  // those of an injected failure.
  written.push_back(value);
  return QorvKeyAccess::BWriteEx(value, address, path);
}

}  // namespace keytool::testing
