#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool flock_waiting(int fd, int operation) {
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// A folder that no other user can change: owned by this user, writable by no one else.
bool is_own_folder(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct Folder {
  int fd = -1;
  std::string path;
};

int open_own_folder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !is_own_folder(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A folder of this user's own, made when it is missing; -1 when the name is taken by
// anything else (another user's folder, a file, a link).
int open_made_folder(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  return open_own_folder(path);
}

// The open folder of the lock files; fd -1 when there is none. It depends on the user
// alone, never on the environment: the programs of a desktop session and those that cron,
// ssh or a service start must meet in it. The session's runtime folder when the user has
// one, else a folder of the user's own in the shared temporary folder. QORV_LOCK_DIR names
// another one (each test gives its own); every process that shares keys must name the same.
Folder open_lock_folder() {
  if (const char* chosen = std::getenv("QORV_LOCK_DIR"); chosen && *chosen) {
    if (const int fd = open_made_folder(chosen); fd >= 0) return {fd, chosen};
    return {};
  }
  const std::string uid = std::to_string(::geteuid());
  const std::string runtime = "/run/user/" + uid;
  if (const int fd = open_own_folder(runtime); fd >= 0) return {fd, runtime};
  const std::string own = "/tmp/qorv-" + uid;
  if (const int fd = open_made_folder(own); fd >= 0) return {fd, own};
  return {};
}

std::string lock_file_name(const std::string& name, const char* kind) { return "qorv-" + name + kind; }

// Opens (creates) a lock file in the folder; -1 unless it is a plain file of its own name.
int open_lock_file(int folder, const std::string& file, FileIdentity* identity = nullptr) {
  // Read-only is enough for flock. No link is followed, and a pipe planted there does not
  // make the open wait.
  const int fd =
      ::openat(folder, file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  if (identity) *identity = {st.st_dev, st.st_ino};
  return fd;
}

// Whether the lock file's name, in the lock folder as it is now, still names the file.
bool names_file(const std::string& file, const FileIdentity& identity) {
  const Folder folder = open_lock_folder();
  if (folder.fd < 0) return false;
  struct stat st {};
  const bool same = ::fstatat(folder.fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    FileIdentity{st.st_dev, st.st_ino} == identity;
  ::close(folder.fd);
  return same;
}

}  // namespace

std::string lock_folder() {
  const Folder folder = open_lock_folder();
  if (folder.fd < 0) return "";
  ::close(folder.fd);
  return folder.path;
}

std::string lock_file(const std::string& name) {
  const std::string folder = lock_folder();
  return folder.empty() ? "" : folder + "/" + lock_file_name(name, ".lock");
}

bool named_lock_is_held(const std::string& name) {
  const Folder folder = open_lock_folder();
  if (folder.fd < 0) return false;
  const int fd = ::openat(folder.fd, lock_file_name(name, ".lock").c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(folder.fd);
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
  const Folder folder = open_lock_folder();
  if (folder.fd < 0) return;
  const int key = open_lock_file(folder.fd, lock_file_name(name_, ".lock"), &key_identity_);
  const int turnstile = open_lock_file(folder.fd, lock_file_name(name_, ".turnstile"));
  ::close(folder.fd);
  if (key < 0 || turnstile < 0) {  // both or neither
    if (key >= 0) ::close(key);
    if (turnstile >= 0) ::close(turnstile);
    return;
  }
  key_fd_.store(key);
  turnstile_fd_.store(turnstile);
}

void NamedLock::close_files() {
  // Closing our copy of an inherited descriptor leaves the parent's flock alone.
  for (std::atomic<int>* fd : {&key_fd_, &turnstile_fd_})
    if (const int open = fd->exchange(-1); open >= 0) ::close(open);
}

bool NamedLock::acquire_across_processes() {
  // A file whose name now names another file, or none (a temp cleaner removed it, or the
  // folder changed), orders this process with nobody who opens the lock from now on: it is
  // let go, and the files are opened anew.
  constexpr int kTries = 8;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // Files that could not be opened before (a folder made since) are tried again.
    if (!is_open()) open_files();
    if (!is_open()) return false;
    // Whoever waits for the key file holds the turnstile, so that is the only process that
    // can take the key file when its holder lets it go.
    if (!flock_waiting(turnstile_fd_.load(), LOCK_EX)) return false;
    const bool locked = flock_waiting(key_fd_.load(), LOCK_EX);
    ::flock(turnstile_fd_.load(), LOCK_UN);
    if (!locked) return false;
    if (names_file(lock_file_name(name_, ".lock"), key_identity_)) return true;
    ::flock(key_fd_.load(), LOCK_UN);
    close_files();
  }
  return false;
}

void NamedLock::pass_turn() {
  serving_.fetch_add(1);
  serving_.notify_all();
}

bool NamedLock::lock() {
  const std::uint32_t ticket = next_ticket_.fetch_add(1);
  for (std::uint32_t now = serving_.load(); now != ticket; now = serving_.load()) serving_.wait(now);
  if (!acquire_across_processes()) {
    pass_turn();
    return false;
  }
  holder_.store(::pthread_self());
  claims_.begin();
  return true;
}

void NamedLock::unlock() {
  claims_.end();
  holder_.store(0);
  ::flock(key_fd_.load(), LOCK_UN);
  pass_turn();
}

void NamedLock::renew_after_fork() {
  // The child shares the parent's open files, and with them the parent's holds: it needs
  // files of its own. Threads that waited in the parent do not exist here.
  const bool held_by_this_thread = holder_.load() == ::pthread_self();
  claims_.forget_after_fork();
  close_files();
  open_files();
  serving_.store(0);
  next_ticket_.store(held_by_this_thread ? 1 : 0);
  // A hold that the forking thread had goes on in the child, as a hold of the child's own.
  // (Should the files be gone by now, that hold goes on unshared: there is no caller left
  // to tell.)
  if (held_by_this_thread) acquire_across_processes();
}

}  // namespace platform
