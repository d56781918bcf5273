#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::string runtime_dir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return dir;
  return "/tmp";
}

NamedLock::NamedLock(std::string name) : name_(std::move(name)) {
  std::string file = runtime_dir() + "/qorv-" + name_ + ".lock";
  // Read-only is enough for flock and lets processes of other users share the file.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

NamedLock::~NamedLock() {
  if (fd_ >= 0) ::close(fd_);
}

void NamedLock::lock() {
  // The mutex orders the threads of this process (they share one descriptor, which flock
  // would not tell apart); flock orders the processes.
  mutex_.lock();
  if (fd_ >= 0)
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void NamedLock::unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  mutex_.unlock();
}

}  // namespace platform
