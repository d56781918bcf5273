// flock on a lock file: the one way the toolkit's cross-process locks take and release one
// (the named locks, the key claims, the simulated keys' state locks, the project lock, the
// registry and profile files).
//
// A holder always has the file that the lock file's name names when it takes the lock (the
// same device and inode): a file that was renamed over, or removed, while a process waited
// is let go, and the name is opened anew. Released when its holder dies.
#pragma once
#include <fcntl.h>
#include <sys/types.h>

#include <string>

namespace platform::files {

// Where a lock file lies and how it is opened.
struct LockFileName {
  std::string name;       // a path, or a name in `folder`
  int folder = AT_FDCWD;  // an open folder that a relative name lies in (not owned)
  // open(2) flags; close-on-exec is added. With O_NOFOLLOW no link at the name is followed,
  // neither when the file is opened nor when the name is looked at again.
  int flags = O_RDONLY;
  mode_t mode = 0600;  // of a file that O_CREAT makes, less the umask
  mode_t type = 0;     // S_IFREG, S_IFCHR...: a file of any other type is not taken; 0: any
};

enum class LockMode { Exclusive, Shared };
enum class LockWait { Yes, No };

class FileLock {
 public:
  // Opens nothing yet.
  explicit FileLock(LockFileName file);
  // Takes the lock at once; see held().
  FileLock(LockFileName file, LockMode mode, LockWait wait = LockWait::Yes);
  ~FileLock();  // lets the lock go when held, and closes the file
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens the file unless it is open; false when it cannot (error() says why; EINVAL: a
  // file of another type lies at the name).
  bool open();
  // Takes the flock, opening the file first when it is not open. With LockWait::No a lock
  // that someone else holds is not waited for: error() is then EWOULDBLOCK. False, and
  // nothing held, when the lock cannot be taken.
  [[nodiscard]] bool lock(LockMode mode = LockMode::Exclusive, LockWait wait = LockWait::Yes);
  // Lets the flock go (also in every process that shares this open file); the file stays
  // open for the next lock().
  void unlock();
  // Closes the file without letting go of the flock explicitly, so that another process
  // that shares this open file (a forked child's parent) keeps its hold.
  void close();

  bool is_open() const { return fd_ >= 0; }
  bool held() const { return held_; }
  int error() const { return error_; }  // errno of the last failure
  int fd() const { return fd_; }        // the open file, -1 when none
  const LockFileName& file() const { return file_; }

 private:
  bool names_open_file() const;

  LockFileName file_;
  int fd_ = -1;
  bool held_ = false;
  int error_ = 0;
};

}  // namespace platform::files
