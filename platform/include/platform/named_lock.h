// A named lock shared by every process of the user (the stand-in for a named semaphore of
// count 1). Released when its holder dies, so a crashed program never wedges a key.
//
// Its files lie in lock_folder(), a folder that only this user can change, so that no other
// user can block the lock or redirect it with a link. Which folder that is depends on the
// user and on QORV_LOCK_DIR alone. A lock opens its folder once. A process that has taken
// the lock checks that the file it locked is still the one its name names (file_lock.h), in
// the folder where the locks are looked for now, and when it is not, opens the file anew:
// in a folder made anew when a temp cleaner removed it, or in the runtime folder that the
// user has got since.
//
// A hold also claims the key that its exchanges open (key_claim.h), which orders the
// processes of every environment and user on that key.
//
// Never skipped: when the lock cannot be taken (its file cannot be opened or locked),
// lock() says so and the caller leaves alone what the lock guards, since going on would let
// processes read each other's answers. Only when no lock folder can be had at all (another
// user has taken its name) is a lock of holders that claim the key
// (WithoutFolder::ClaimTheKeyOnly) taken without files: the threads of the process are
// ordered by the lock, the processes by the key claims alone.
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
#include <optional>
#include <string>
#include <utility>

#include "platform/file_lock.h"
#include "platform/key_claim.h"

namespace platform {

// The system's locks, each guarding one kind of key. Every library that takes one names it
// here, so that libraries that must exclude each other cannot drift apart.
inline constexpr const char* kUserKeyLockName = "osmer_qorv";        // user keys
inline constexpr const char* kMasterKeyLockName = "osmer_user";      // the master key
inline constexpr const char* kEarlierKeyLockName = "osmer_qorv_ex";  // the earlier library's keys

// The result of a key call whose lock cannot be taken: nothing was sent to the key.
inline constexpr int kKeyLockUnavailable = -161;

// What lock() does when no lock folder can be had (another user has taken its name).
enum class WithoutFolder {
  Refuse,           // the lock cannot be taken
  ClaimTheKeyOnly,  // for locks whose every hold claims the key: taken without files
};

class NamedLock {
 public:
  // Opens (creates) the lock's files; see is_open().
  explicit NamedLock(std::string name, WithoutFolder without_folder = WithoutFolder::Refuse);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // Whether the lock's files are open. lock() tries again to open them when they are not.
  bool is_open() const { return key_file_ && key_file_->is_open() && turnstile_ && turnstile_->is_open(); }
  // Waits without a time-out; false when the lock cannot be taken (then it is not held).
  [[nodiscard]] bool lock();
  void unlock();
  const std::string& name() const { return name_; }

  // Called in a forked child (only thread) for every lock of the process.
  void renew_after_fork();

 private:
  enum class Opened { Files, NoFolder, NoFiles };
  Opened open_files();
  void close_files();
  bool acquire_across_processes();
  void pass_turn();

  std::string name_;
  WithoutFolder without_folder_;
  // Only the thread whose ticket is served touches the folder and the files.
  int folder_ = -1;
  // flock on the key file orders the processes. The turnstile file is held by whichever
  // process waits for the key file, so the process that has just let the key go queues
  // behind it instead of taking the key straight back. Both open, or neither.
  std::optional<files::FileLock> key_file_;
  std::optional<files::FileLock> turnstile_;
  // A ticket lock orders the threads of this process, first come first served.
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

// Folder of the lock files, the same in every environment of the user: /run/user/<uid> when
// it is a folder of this user's that no one else may write to, else /tmp/qorv-<uid>, made
// for this user alone; $QORV_LOCK_DIR instead when that is set (tests give each their own),
// made when it is missing and used only when it too is this user's alone. Empty when none
// can be had (another user has taken the name, or may write there).
std::string lock_folder();
// The file whose flock is the named lock, in lock_folder(); empty when there is no folder.
std::string lock_file(const std::string& name);

}  // namespace platform
