#include "keytool/project_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "keytool/file_names.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"

namespace keytool {
namespace {

namespace files = platform::files;

struct Holding {
  std::unique_ptr<files::FileLock> lock;
  int depth;
};

std::mutex g_mutex;
std::map<std::string, Holding> g_holdings;  // by the lock file's absolute path

// ".<name>.lock" beside the project, the name without its extension and in lower case.
std::string LockFile(const std::string& project_path) {
  std::string name = ExtractFileName(ChangeFileExt(project_path, ""));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::string path = files::folder_of(project_path) + "/." + name + ".lock";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Readable by those who may write the folder (flock needs no more), so that their holders
// wait for ours instead of finding a file that they cannot open.
mode_t LockFileMode(const struct stat& folder) {
  mode_t mode = S_IRUSR | S_IWUSR;
  if ((folder.st_mode & S_IWGRP) != 0) mode |= S_IRGRP;
  if ((folder.st_mode & S_IWOTH) != 0) mode |= S_IROTH;
  return mode;
}

// Gives a lock file of ours the folder's group and the mode that LockFileMode() asks for,
// whatever the umask let its open give it.
void OpenToTheFoldersWriters(const files::FileLock& lock, const struct stat& folder) {
  struct stat file {};
  if (::fstat(lock.fd(), &file) != 0 || file.st_uid != ::geteuid()) return;
  if ((folder.st_mode & S_IWGRP) != 0 && file.st_gid != folder.st_gid) (void)::fchown(lock.fd(), -1, folder.st_gid);
  if ((file.st_mode & 07777) != LockFileMode(folder)) (void)::fchmod(lock.fd(), LockFileMode(folder));
}

// The lock on the lock file at `path`, taken unless another process holds it or the file
// cannot be taken. A holder removes the lock file before it lets go; the lock then takes
// the file that has the name now.
std::unique_ptr<files::FileLock> TakeLockFile(const std::string& path) {
  struct stat folder {};
  if (::stat(files::folder_of(path).c_str(), &folder) != 0) folder.st_mode = 0;
  auto lock = std::make_unique<files::FileLock>(
      files::LockFileName{path, AT_FDCWD, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, LockFileMode(folder), S_IFREG});
  if (lock->lock(files::LockMode::Exclusive, files::LockWait::No)) OpenToTheFoldersWriters(*lock, folder);
  return lock;
}

}  // namespace

ProjectBusy::ProjectBusy(const std::string& file_in_the_way)
    : std::runtime_error("project held elsewhere, or its lock cannot be taken: " + file_in_the_way),
      file_in_the_way_(file_in_the_way) {}

ProjectLock::ProjectLock(const std::string& project_path, WhenBusy when_busy) {
  const std::string key = LockFile(project_path);
  const std::lock_guard<std::mutex> guard(g_mutex);
  if (const auto held = g_holdings.find(key); held != g_holdings.end()) {
    ++held->second.depth;
    key_ = key;
    return;
  }
  std::unique_ptr<files::FileLock> lock = TakeLockFile(key);
  if (lock->held()) {
    g_holdings[key] = {std::move(lock), 1};
    key_ = key;
    return;
  }
  // Without a folder nothing is written, here or by another keytool: the writes fail and say
  // so themselves. Anywhere else, another keytool could write the pair at the same time.
  if (lock->error() == ENOENT) return;
  busy_ = true;
  if (when_busy == WhenBusy::Throw) throw ProjectBusy(lock->error() == EWOULDBLOCK ? project_path : key);
}

ProjectLock::~ProjectLock() {
  if (key_.empty()) return;
  const std::lock_guard<std::mutex> guard(g_mutex);
  const auto held = g_holdings.find(key_);
  if (--held->second.depth > 0) return;
  ::unlink(key_.c_str());  // before letting go; see TakeLockFile
  g_holdings.erase(held);
}

std::string ProjectBusyText(const std::string& path) {
  return "工程文件：“" + path + "”正在别处编译，请等其完成后再进行操作！";
}

}  // namespace keytool
