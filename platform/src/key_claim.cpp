#include "platform/key_claim.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The innermost hold of this thread, where its claims go; null outside every hold.
thread_local HoldClaims* current_hold = nullptr;

// The lock file opened and locked; -1 when either fails.
int open_locked(const std::function<int()>& open_lock_file) {
  const int fd = open_lock_file();
  if (fd < 0) return -1;
  int rc;
  do rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Explicitly unlocked: a child forked meanwhile may still have the file open.
void unlock_and_close(int fd) {
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

}  // namespace

KeyClaim::KeyClaim(const std::string& key, const std::function<int()>& open_lock_file) {
  if (current_hold) {
    held_ = current_hold->claim(key, open_lock_file);
  } else {
    own_fd_ = open_locked(open_lock_file);
    held_ = own_fd_ >= 0;
  }
}

KeyClaim::~KeyClaim() {
  if (own_fd_ >= 0) unlock_and_close(own_fd_);
}

void HoldClaims::begin() {
  outer_ = current_hold;
  current_hold = this;
}

void HoldClaims::end() {
  release();
  current_hold = outer_;
  outer_ = nullptr;
}

void HoldClaims::forget_after_fork() {
  if (fd_ >= 0) ::close(fd_);  // the parent's lock stays the parent's
  fd_ = -1;
  key_.clear();
}

bool HoldClaims::claim(const std::string& key, const std::function<int()>& open_lock_file) {
  // The hold has it already, or a hold that this one is nested in: a lock file of its own
  // would wait for this very thread.
  for (const HoldClaims* hold = this; hold; hold = hold->outer_)
    if (hold->fd_ >= 0 && hold->key_ == key) return true;
  release();
  fd_ = open_locked(open_lock_file);
  if (fd_ < 0) return false;
  key_ = key;
  return true;
}

void HoldClaims::release() {
  if (fd_ >= 0) unlock_and_close(fd_);
  fd_ = -1;
  key_.clear();
}

}  // namespace platform
