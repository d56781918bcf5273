// A named lock shared by every process of the machine (the stand-in for a named semaphore
// of count 1). Released when its holder dies, so a crashed program never wedges a key.
#pragma once
#include <mutex>
#include <string>

namespace platform {

class NamedLock {
 public:
  explicit NamedLock(std::string name);  // opens (creates) the lock; check is_open()
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  bool is_open() const { return fd_ >= 0; }
  void lock();    // waits without a time-out
  void unlock();
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
  std::mutex mutex_;
};

// Scoped hold of a NamedLock.
class NamedLockHold {
 public:
  explicit NamedLockHold(NamedLock& lock) : lock_(lock) { lock_.lock(); }
  ~NamedLockHold() { lock_.unlock(); }
  NamedLockHold(const NamedLockHold&) = delete;
  NamedLockHold& operator=(const NamedLockHold&) = delete;

 private:
  NamedLock& lock_;
};

// Folder of lock files and other runtime files: $XDG_RUNTIME_DIR, else /tmp.
std::string runtime_dir();

}  // namespace platform
