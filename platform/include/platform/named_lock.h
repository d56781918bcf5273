// A named lock shared by every process of the machine (the stand-in for a named semaphore
// of count 1). Released when its holder dies, so a crashed program never wedges a key.
//
// Fair: a caller that releases the lock and at once asks again queues behind those already
// waiting, among the threads of one process and among processes alike, since the keys are
// freed between pieces precisely so that others get their turn.
//
// Fork-safe: a forked child gets its own open lock files, so it is excluded from its parent
// as from any other process.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace platform {

// The system's locks, each guarding one kind of key. Every library that takes one names it
// here, so that libraries that must exclude each other cannot drift apart.
inline constexpr const char* kUserKeyLockName = "osmer_qorv";        // user keys
inline constexpr const char* kMasterKeyLockName = "osmer_user";      // the master key
inline constexpr const char* kEarlierKeyLockName = "osmer_qorv_ex";  // the earlier library's keys

class NamedLock {
 public:
  explicit NamedLock(std::string name);  // opens (creates) the lock; check is_open()
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  bool is_open() const { return key_fd_ >= 0; }
  void lock();  // waits without a time-out
  void unlock();
  const std::string& name() const { return name_; }

  // Called in a forked child (only thread) for every lock of the process.
  void renew_after_fork();

 private:
  void open_files();
  void close_files();
  void acquire_across_processes();

  std::string name_;
  // flock on the key file orders the processes. The turnstile file is held by whichever
  // process waits for the key file, so the process that has just let the key go queues
  // behind it instead of taking the key straight back.
  int key_fd_ = -1;
  int turnstile_fd_ = -1;
  // A ticket lock orders the threads of this process, first come first served; only the
  // thread whose ticket is served touches the files.
  std::atomic<std::uint32_t> next_ticket_{0};
  std::atomic<std::uint32_t> serving_{0};
  std::atomic<pthread_t> holder_{0};  // the thread that holds the lock, 0 when none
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

// Whether some holder, in any process, has the lock right now: a look from outside that
// neither waits nor queues.
bool named_lock_is_held(const std::string& name);

// Folder of lock files and other runtime files: $XDG_RUNTIME_DIR, else /tmp.
std::string runtime_dir();

}  // namespace platform
