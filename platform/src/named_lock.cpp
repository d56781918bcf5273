#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Every lock of this library, so that a forked child can give each its own files.
class LockRegistry {
 public:
  static LockRegistry& get() {
    static LockRegistry registry;
    return registry;
  }

  void add(NamedLock* lock) {
    std::lock_guard guard(mutex_);
    locks_.push_back(lock);
  }
  void remove(NamedLock* lock) {
    std::lock_guard guard(mutex_);
    locks_.erase(std::remove(locks_.begin(), locks_.end(), lock), locks_.end());
  }

 private:
  LockRegistry() { ::pthread_atfork(&before_fork, &after_fork_in_parent, &after_fork_in_child); }

  // The list stays whole across fork: no thread is changing it at that moment.
  static void before_fork() { get().mutex_.lock(); }
  static void after_fork_in_parent() { get().mutex_.unlock(); }
  static void after_fork_in_child() {
    LockRegistry& registry = get();
    for (NamedLock* lock : registry.locks_) lock->renew_after_fork();
    registry.mutex_.unlock();
  }

  std::mutex mutex_;
  std::vector<NamedLock*> locks_;
};

void flock_waiting(int fd, int operation) {
  while (::flock(fd, operation) != 0 && errno == EINTR) {
  }
}

std::string lock_file(const std::string& name, const char* kind) {
  return runtime_dir() + "/qorv-" + name + kind;
}

int open_lock_file(const std::string& file) {
  // Read-only is enough for flock and lets processes of other users share the file.
  return ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

std::string runtime_dir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return dir;
  return "/tmp";
}

bool named_lock_is_held(const std::string& name) {
  const int fd = ::open(lock_file(name, ".lock").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;  // never created: nobody holds it
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the look's own hold
  return held;
}

NamedLock::NamedLock(std::string name) : name_(std::move(name)) {
  open_files();
  LockRegistry::get().add(this);
}

NamedLock::~NamedLock() {
  LockRegistry::get().remove(this);
  close_files();
}

void NamedLock::open_files() {
  key_fd_ = open_lock_file(lock_file(name_, ".lock"));
  turnstile_fd_ = open_lock_file(lock_file(name_, ".turnstile"));
}

void NamedLock::close_files() {
  // Closing our copy of an inherited descriptor leaves the parent's flock alone.
  if (key_fd_ >= 0) ::close(key_fd_);
  if (turnstile_fd_ >= 0) ::close(turnstile_fd_);
  key_fd_ = turnstile_fd_ = -1;
}

void NamedLock::acquire_across_processes() {
  // Whoever waits for the key file holds the turnstile, so that is the only process that
  // can take the key file when its holder lets it go.
  if (turnstile_fd_ >= 0) flock_waiting(turnstile_fd_, LOCK_EX);
  if (key_fd_ >= 0) flock_waiting(key_fd_, LOCK_EX);
  if (turnstile_fd_ >= 0) ::flock(turnstile_fd_, LOCK_UN);
}

void NamedLock::lock() {
  const std::uint32_t ticket = next_ticket_.fetch_add(1);
  for (std::uint32_t now = serving_.load(); now != ticket; now = serving_.load()) serving_.wait(now);
  acquire_across_processes();
  holder_.store(::pthread_self());
}

void NamedLock::unlock() {
  holder_.store(0);
  if (key_fd_ >= 0) ::flock(key_fd_, LOCK_UN);
  serving_.fetch_add(1);
  serving_.notify_all();
}

void NamedLock::renew_after_fork() {
  // The child shares the parent's open files, and with them the parent's holds: it needs
  // files of its own. Threads that waited in the parent do not exist here.
  const bool held_by_this_thread = holder_.load() == ::pthread_self();
  close_files();
  open_files();
  serving_.store(0);
  next_ticket_.store(held_by_this_thread ? 1 : 0);
  // A hold that the forking thread had goes on in the child, as a hold of the child's own.
  if (held_by_this_thread) acquire_across_processes();
}

}  // namespace platform
