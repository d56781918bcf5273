// Lists the user keys that the key-access library finds: index, path, id, version, type.
#include <cstdint>
#include <cstdio>

#include "qorv_ex.h"

int main() {
  int found = 0;
  for (int index = 0;; ++index) {
    char path[260] = {};
    if (FindPort(index, path) != 0) break;
    std::int32_t id = 0, version = 0, type = 0;
    int rc = GetIDVersionEx(&id, &version, path);
    int type_rc = GetVersion_2(&type, path);
    if (rc != 0 || type_rc != 0) {
      std::printf("%d  %s  (identity query failed: %d)\n", index, path, rc != 0 ? rc : type_rc);
    } else {
      std::printf("%d  %s  id %08X  version %d  type %d\n", index, path, unsigned(id), version, type);
    }
    ++found;
  }
  if (found == 0) std::printf("no user key found\n");
  return 0;
}
