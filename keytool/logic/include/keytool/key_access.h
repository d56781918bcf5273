// What keytool uses of the key-access library (linked under the name qorv_ex). The
// windows and the key routines reach the user keys only through this interface. Every
// call returns 0 or a negative code; outputs are written only on 0. Texts cross in the
// system code page (GBK); file names as the file system spells them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace keytool {

inline constexpr std::size_t kKeyPathSize = 260;

// The four registers a, b, c, d of an instruction-set run.
using KeyRegisters = std::array<std::uint8_t, 4>;

class KeyAccess {
 public:
  virtual ~KeyAccess() = default;
  // 0 and the index-th user key's path, or -92 (which leaves path empty).
  virtual std::int32_t FindPort(std::int32_t index, std::string& path) = 0;
  // ID and version of the first user key found.
  virtual std::int32_t GetIDVersion(std::int32_t& id, std::int32_t& version) = 0;
  virtual std::int32_t GetIDVersionEx(std::int32_t& id, std::int32_t& version, const std::string& path) = 0;
  virtual std::int32_t GetVersion_2(std::int32_t& type, const std::string& path) = 0;
  // One byte of the key's memory.
  virtual std::int32_t BReadEx(std::int32_t address, std::uint8_t& value, const std::string& path) = 0;
  virtual std::int32_t BWriteEx(std::int32_t value, std::int32_t address, const std::string& path) = 0;
  // Bytes of a clock key's protected area under a password (two hexadecimal halves).
  virtual std::int32_t NT_BReadEx(std::uint8_t* out, std::int32_t start, std::int32_t count,
                                  const std::string& h1, const std::string& h2, const std::string& path) = 0;
  virtual std::int32_t NT_BWriteEx(const std::uint8_t* data, std::int32_t start, std::int32_t length,
                                   const std::string& h1, const std::string& h2, const std::string& path) = 0;
  // Password changes of a clock key, each under the current value of the password it changes.
  virtual std::int32_t SetReadPassword(const std::string& old1, const std::string& old2, const std::string& new1,
                                       const std::string& new2, const std::string& path) = 0;
  virtual std::int32_t SetWritePassword(const std::string& old1, const std::string& old2, const std::string& new1,
                                        const std::string& new2, const std::string& path) = 0;
  // Loads the decode key of compiled sets from the key's memory.
  virtual std::int32_t e_Ini(const std::string& path) = 0;
  // Runs the compiled set at position, length of file in the key on the registers.
  virtual std::int32_t Cal_2(const std::string& file, std::int32_t position, std::int32_t length,
                             KeyRegisters& registers, const std::string& path, std::int32_t max_blocks) = 0;
};

// Counts the user keys with FindPort from index 0 on; the last, failing call leaves
// key_path empty, so later calls address the first key found.
int CountKeys(KeyAccess& keys, std::string& key_path);

// "计算机发现当前插有" + n + "把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！"
std::string SeveralKeysText(int count);

}  // namespace keytool
