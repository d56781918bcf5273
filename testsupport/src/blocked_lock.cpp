#include "testsupport/blocked_lock.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/named_lock.h"
#include "testsupport/child_process.h"

namespace testsupport {

BlockedLock::BlockedLock(const std::string& lock_name) : env_("QORV_LOCK_DIR", dir_.path()) {
  const std::string file = platform::lock_file(lock_name);
  if (file.empty() || ::symlink(dir_.file("nowhere").c_str(), file.c_str()) != 0)
    throw std::runtime_error("cannot block the lock " + lock_name);
}

bool calls_in_child_answer(const std::vector<NamedCall>& calls, int code) {
  return child_succeeded(start_child([&] {
    bool all = true;
    for (const NamedCall& call : calls) {
      if (const int rc = call.call(); rc != code) {
        std::fprintf(stderr, "%s gave %d\n", call.name, rc);
        all = false;
      }
    }
    return all;
  }));
}

}  // namespace testsupport
