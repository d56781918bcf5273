#include "testsupport/blocked_lock.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/named_lock.h"

namespace testsupport {

BlockedLock::BlockedLock(const std::string& lock_name) : env_("XDG_RUNTIME_DIR", dir_.path()) {
  const std::string file = platform::lock_file(lock_name);
  if (file.empty() || ::symlink(dir_.file("nowhere").c_str(), file.c_str()) != 0)
    throw std::runtime_error("cannot block the lock " + lock_name);
}

}  // namespace testsupport
