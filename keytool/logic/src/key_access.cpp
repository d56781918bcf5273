#include "keytool/key_access.h"

namespace keytool {

int CountKeys(KeyAccess& keys, std::string& key_path) {
  // The cap only guards against a library that never reports the end of the list.
  constexpr int kMaxKeys = 256;
  int n = 0;
  while (n < kMaxKeys && keys.FindPort(n, key_path) == 0) ++n;
  return n;
}

std::string SeveralKeysText(int count) {
  return "计算机发现当前插有" + std::to_string(count) +
         "把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！";
}

}  // namespace keytool
