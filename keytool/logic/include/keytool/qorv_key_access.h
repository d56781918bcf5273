// The user keys through the key-access library, linked under the name qorv_ex.
#pragma once
#include "keytool/key_access.h"

namespace keytool {

// Implements each KeyAccess call on real user keys, so code written against that interface can run
// on hardware or on a substitute. The class declares no fields of its own: callers name the key by
// path on each call, except in FindPort, which yields a path, and GetIDVersion, which takes none.
class QorvKeyAccess : public KeyAccess {
 public:
  std::int32_t FindPort(std::int32_t index, std::string& path) override;
  std::int32_t GetIDVersion(std::int32_t& id, std::int32_t& version) override;
  std::int32_t GetIDVersionEx(std::int32_t& id, std::int32_t& version, const std::string& path) override;
  std::int32_t GetVersion_2(std::int32_t& type, const std::string& path) override;
  std::int32_t BReadEx(std::int32_t address, std::uint8_t& value, const std::string& path) override;
  // The value comes before the address, the reverse of BReadEx; both are 32-bit integers, so
  // swapped arguments still compile. BWriteEx(0, 511, path) puts 0 at address 511.
  std::int32_t BWriteEx(std::int32_t value, std::int32_t address, const std::string& path) override;
  // The caller must supply room for count bytes at out, as no buffer size is passed.
  std::int32_t NT_BReadEx(std::uint8_t* out, std::int32_t start, std::int32_t count, const std::string& h1,
                          const std::string& h2, const std::string& path) override;
  std::int32_t NT_BWriteEx(const std::uint8_t* data, std::int32_t start, std::int32_t length,
                           const std::string& h1, const std::string& h2, const std::string& path) override;
  std::int32_t SetReadPassword(const std::string& old1, const std::string& old2, const std::string& new1,
                               const std::string& new2, const std::string& path) override;
  std::int32_t SetWritePassword(const std::string& old1, const std::string& old2, const std::string& new1,
                                const std::string& new2, const std::string& path) override;
  std::int32_t e_Ini(const std::string& path) override;
  std::int32_t Cal_2(const std::string& file, std::int32_t position, std::int32_t length, KeyRegisters& registers,
                     const std::string& path, std::int32_t max_blocks) override;
};

}  // namespace keytool
