// A named lock shared by every process of the user (the stand-in for a named semaphore of
// count 1). Released when its holder dies, so a crashed program never wedges a key.
//
// Never skipped: when the lock cannot be taken (its file cannot be opened or locked),
// lock() says so and the caller leaves alone what the lock guards, since going on would let
// processes read each other's answers.
//
// Its files lie in a folder that only this user can change (see lock_folder()), so that no
// other user can block the lock or redirect it with a link. That folder depends on the user
// alone, not on the environment; a file that a temp cleaner removed is opened anew, since
// after taking the lock a process checks that the file it locked is still the one its name
// names.
//
// A hold also claims the key that its exchanges open (key_claim.h), which orders the
// processes of every environment and user on that key.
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
#include <utility>

#include "platform/key_claim.h"

namespace platform {

// The system's locks, each guarding one kind of key. Every library that takes one names it
// here, so that libraries that must exclude each other cannot drift apart.
inline constexpr const char* kUserKeyLockName = "osmer_qorv";        // user keys
inline constexpr const char* kMasterKeyLockName = "osmer_user";      // the master key
inline constexpr const char* kEarlierKeyLockName = "osmer_qorv_ex";  // the earlier library's keys

// The result of a key call whose lock cannot be taken: nothing was sent to the key.
inline constexpr int kKeyLockUnavailable = -161;

// Which file an open lock file is: the same only while its name names that very file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class NamedLock {
 public:
  explicit NamedLock(std::string name);  // opens (creates) the lock's files; see is_open()
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // Whether the lock's files are open. lock() tries again to open them when they are not.
  bool is_open() const { return key_fd_.load() >= 0 && turnstile_fd_.load() >= 0; }
  // Waits without a time-out; false when the lock cannot be taken (then it is not held).
  [[nodiscard]] bool lock();
  void unlock();
  const std::string& name() const { return name_; }

  // Called in a forked child (only thread) for every lock of the process.
  void renew_after_fork();

 private:
  void open_files();
  void close_files();
  bool acquire_across_processes();
  void pass_turn();

  std::string name_;
  // flock on the key file orders the processes. The turnstile file is held by whichever
  // process waits for the key file, so the process that has just let the key go queues
  // behind it instead of taking the key straight back.
  std::atomic<int> key_fd_{-1};
  std::atomic<int> turnstile_fd_{-1};
  FileIdentity key_identity_;  // of key_fd_, as it was opened
  // A ticket lock orders the threads of this process, first come first served; only the
  // thread whose ticket is served touches the files.
  std::atomic<std::uint32_t> next_ticket_{0};
  std::atomic<std::uint32_t> serving_{0};
  std::atomic<pthread_t> holder_{0};  // the thread that holds the lock, 0 when none
  HoldClaims claims_;                 // the key claimed in the current hold
};

// Scoped hold of a lock whose lock() can fail (a NamedLock, or a lock built on one); held()
// is false when the lock could not be taken, and then nothing is released.
template <class Lock>
class ScopedHold {
 public:
  explicit ScopedHold(Lock& lock) : lock_(lock), held_(lock_.lock()) {}
  ~ScopedHold() {
    if (held_) lock_.unlock();
  }
  ScopedHold(const ScopedHold&) = delete;
  ScopedHold& operator=(const ScopedHold&) = delete;

  bool held() const { return held_; }

 private:
  Lock& lock_;
  const bool held_;
};

using NamedLockHold = ScopedHold<NamedLock>;

// Runs f with the lock held and returns its code; kKeyLockUnavailable, without running f,
// when the lock cannot be taken.
template <class F>
int with_named_lock(NamedLock& lock, F&& f) {
  NamedLockHold hold(lock);
  if (!hold.held()) return kKeyLockUnavailable;
  return std::forward<F>(f)();
}

// Whether some holder, in any process, has the lock right now: a look from outside that
// neither waits nor queues.
bool named_lock_is_held(const std::string& name);

// Folder of the lock files, whatever the environment: /run/user/<uid> when it is a folder of
// this user's that no one else may write to, else /tmp/qorv-<uid>, made for this user
// alone; $QORV_LOCK_DIR instead when that is set (tests give each their own; processes that
// share keys must name the same one). Empty when none can be had (another user has taken
// that name): no lock can be taken then.
std::string lock_folder();
// The file whose flock is the named lock, in lock_folder(); empty when there is no folder.
std::string lock_file(const std::string& name);

}  // namespace platform
