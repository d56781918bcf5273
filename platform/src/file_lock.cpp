#include "platform/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::files {
namespace {

// How often a file whose name names another one by the time it is locked is let go for the
// one named now, before the lock counts as not taken.
constexpr int kTries = 100;

bool flock_retrying(int fd, int operation) {
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

FileLock::FileLock(LockFileName file) : file_(std::move(file)) {}

FileLock::FileLock(LockFileName file, LockMode mode, LockWait wait) : file_(std::move(file)) {
  (void)lock(mode, wait);
}

FileLock::~FileLock() {
  unlock();
  close();
}

bool FileLock::open() {
  if (fd_ >= 0) return true;
  const int fd = ::openat(file_.folder, file_.name.c_str(), file_.flags | O_CLOEXEC, file_.mode);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || (file_.type != 0 && (st.st_mode & S_IFMT) != file_.type)) {
    error_ = known ? EINVAL : errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool FileLock::lock(LockMode mode, LockWait wait) {
  const int operation = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | (wait == LockWait::No ? LOCK_NB : 0);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (!open()) return false;
    if (!flock_retrying(fd_, operation)) {
      error_ = errno;
      return false;
    }
    if (names_open_file()) {
      held_ = true;
      return true;
    }
    // Whoever opens the name from now on takes another file: this one orders nobody.
    ::flock(fd_, LOCK_UN);
    close();
  }
  error_ = EAGAIN;
  return false;
}

void FileLock::unlock() {
  if (!held_) return;
  ::flock(fd_, LOCK_UN);
  held_ = false;
}

void FileLock::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}

bool FileLock::names_open_file() const {
  struct stat held {}, named{};
  const int follow = (file_.flags & O_NOFOLLOW) != 0 ? AT_SYMLINK_NOFOLLOW : 0;
  return ::fstat(fd_, &held) == 0 && ::fstatat(file_.folder, file_.name.c_str(), &named, follow) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace platform::files
