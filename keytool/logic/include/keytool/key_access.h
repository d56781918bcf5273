// What keytool uses of the key-access library (linked under the name qorv_ex). The
// windows reach the user keys only through this interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace keytool {

inline constexpr std::size_t kKeyPathSize = 260;

class KeyAccess {
 public:
  virtual ~KeyAccess() = default;
  // 0 and the index-th user key's path, or -92 (which leaves path empty).
  virtual std::int32_t FindPort(std::int32_t index, std::string& path) = 0;
};

// Counts the user keys with FindPort from index 0 on; the last, failing call leaves
// key_path empty, so later calls address the first key found.
int CountKeys(KeyAccess& keys, std::string& key_path);

// "计算机发现当前插有" + n + "把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！"
std::string SeveralKeysText(int count);

}  // namespace keytool
