// Simulated keys for keytool's key pages: clock keys, and the key-access library with calls
// that can be made to fail.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keytool/qorv_key_access.h"
#include "testsupport/sim_keys.h"

namespace keytool::testing {

// A clock key (type 6, version 16) as it leaves the factory.
std::string AddClockKey(testsupport::SimKeys& keys, const std::string& name, std::uint32_t id);
// The bytes of a clock key's protected area from address on.
std::string ProtectedBytes(const testsupport::SimKeys& keys, const std::string& name, std::size_t address,
                           std::size_t count);

// A compiled set as the master key makes it under (k1, k2): the plain instruction codes
// (two bytes a statement) padded with filler codes to whole blocks, then enciphered.
std::string CompiledSet(const std::vector<std::uint8_t>& codes, std::uint32_t k1, std::uint32_t k2);

// The key-access library, recording the values of the byte writes and failing the call
// with the number fail_call (counted from 1 over all calls) with fail_code.
class RecordingKeys final : public QorvKeyAccess {
 public:
  std::int32_t BReadEx(std::int32_t address, std::uint8_t& value, const std::string& path) override;
  std::int32_t BWriteEx(std::int32_t value, std::int32_t address, const std::string& path) override;

  std::vector<int> written;
  int calls = 0;
  int fail_call = 0;
  std::int32_t fail_code = -93;

 private:
  bool Fails() { return ++calls == fail_call; }
};

}  // namespace keytool::testing
