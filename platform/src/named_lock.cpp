#include "platform/named_lock.h"

#include <fcntl.h>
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

// A folder that no other user can change: owned by this user, writable by no one else.
bool is_own_folder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

struct Folder {
  int fd = -1;
  std::string path;
};

int open_own_folder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !is_own_folder(st))) {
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

// The folder that QORV_LOCK_DIR names; null when it names none.
const char* named_folder() {
  const char* named = std::getenv("QORV_LOCK_DIR");
  return named && *named ? named : nullptr;
}

std::string runtime_folder() { return "/run/user/" + std::to_string(::geteuid()); }
std::string temporary_folder() { return "/tmp/qorv-" + std::to_string(::geteuid()); }

// The open folder of the lock files; fd -1 when there is none. The same for every program
// of the user, whatever else their environments hold: those of a desktop session and those
// that cron, ssh or a service start must meet in it. The session's runtime folder when the
// user has one, else a folder of the user's own in the shared temporary folder.
// QORV_LOCK_DIR names another one (each test gives its own); every process that shares
// keys must name the same.
Folder open_lock_folder() {
  if (const char* named = named_folder()) {
    if (const int fd = open_made_folder(named); fd >= 0) return {fd, named};
    return {};
  }
  const std::string runtime = runtime_folder();
  if (const int fd = open_own_folder(runtime); fd >= 0) return {fd, runtime};
  const std::string own = temporary_folder();
  if (const int fd = open_made_folder(own); fd >= 0) return {fd, own};
  return {};
}

// Whether the open folder is the one in which a program that opens the locks now looks for
// them: a runtime folder that the user has got since (a login) puts the locks there.
bool is_lock_folder(int fd) {
  struct stat open {}, named{};
  if (::fstat(fd, &open) != 0) return false;
  if (const char* folder = named_folder()) return ::lstat(folder, &named) == 0 && same_file(open, named);
  if (::lstat(runtime_folder().c_str(), &named) == 0 && is_own_folder(named)) return same_file(open, named);
  return ::lstat(temporary_folder().c_str(), &named) == 0 && same_file(open, named);
}

std::string lock_file_name(const std::string& name, const char* kind) { return "qorv-" + name + kind; }

// A lock file in the folder, created when it is missing, taken only as a plain file of its
// own name. Read-only is enough for flock; a pipe planted there does not make the open wait.
files::LockFileName lock_file_in(int folder, const std::string& name, const char* kind, int create = O_CREAT) {
  return {lock_file_name(name, kind), folder, O_RDONLY | create | O_NOFOLLOW | O_NONBLOCK, 0600, S_IFREG};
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
  bool held;
  {
    // Never created: nobody holds it. A look that takes the lock lets it go at once.
    files::FileLock look(lock_file_in(folder.fd, name, ".lock", 0));
    held = !look.lock(files::LockMode::Exclusive, files::LockWait::No) && look.error() == EWOULDBLOCK;
  }
  ::close(folder.fd);
  return held;
}

NamedLock::NamedLock(std::string name, WithoutFolder without_folder)
    : name_(std::move(name)), without_folder_(without_folder) {
  open_files();
  LockRegistry::get().add(this);
}

NamedLock::~NamedLock() {
  LockRegistry::get().remove(this);
  close_files();
}

NamedLock::Opened NamedLock::open_files() {
  close_files();
  folder_ = open_lock_folder().fd;
  if (folder_ < 0) return Opened::NoFolder;
  key_file_.emplace(lock_file_in(folder_, name_, ".lock"));
  turnstile_.emplace(lock_file_in(folder_, name_, ".turnstile"));
  if (key_file_->open() && turnstile_->open()) return Opened::Files;
  close_files();
  return Opened::NoFiles;
}

void NamedLock::close_files() {
  // Closing our copy of an inherited file leaves the parent's flock alone.
  for (std::optional<files::FileLock>* file : {&key_file_, &turnstile_}) {
    if (*file) (*file)->close();
    file->reset();
  }
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

bool NamedLock::acquire_across_processes() {
  // A lock that cannot be taken in the folder as it was opened (a temp cleaner removed the
  // folder, and another process may have made it anew), or that lies in a folder where the
  // locks are no longer looked for, is taken once more in the folder as it is now.
  for (int attempt = 0; attempt < 2; ++attempt) {
    switch (is_open() ? Opened::Files : open_files()) {
      case Opened::NoFolder:
        return without_folder_ == WithoutFolder::ClaimTheKeyOnly;
      case Opened::NoFiles:
        return false;
      case Opened::Files:
        break;
    }
    // Whoever waits for the key file holds the turnstile, so that is the only process that
    // can take the key file when its holder lets it go.
    if (turnstile_->lock()) {
      const bool locked = key_file_->lock();
      turnstile_->unlock();
      if (locked && is_lock_folder(folder_)) return true;
      key_file_->unlock();
    }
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
  if (key_file_) key_file_->unlock();
  pass_turn();
}

void NamedLock::renew_after_fork() {
  // The child shares the parent's open files, and with them the parent's holds: it needs
  // files of its own. Threads that waited in the parent do not exist here.
  const bool held_by_this_thread = holder_.load() == ::pthread_self();
  claims_.forget_after_fork();
  open_files();
  serving_.store(0);
  next_ticket_.store(held_by_this_thread ? 1 : 0);
  // A hold that the forking thread had goes on in the child, as a hold of the child's own.
  // (Should the files be gone by now, that hold goes on unshared: there is no caller left
  // to tell.)
  if (held_by_this_thread) (void)acquire_across_processes();
}

}  // namespace platform
