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

struct Holding {
  std::unique_ptr<platform::files::FileLock> lock;
  int depth;
};

std::mutex g_mutex;
std::map<std::string, Holding> g_holdings;  // by the lock file's absolute path

// ".<name>.lock" beside the project, the name without its extension and in lower case.
std::string LockFile(const std::string& project_path) {
  std::string name = ExtractFileName(ChangeFileExt(project_path, ""));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::string path = platform::files::folder_of(project_path) + "/." + name + ".lock";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

enum class Taken { Held, Busy, Unavailable };

// A holder removes the lock file before it lets go; the lock then takes the file that has
// the name now.
Taken TakeLockFile(const std::string& path, std::unique_ptr<platform::files::FileLock>& lock) {
  namespace files = platform::files;
  lock = std::make_unique<files::FileLock>(
      files::LockFileName{path, AT_FDCWD, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600, S_IFREG},
      files::LockMode::Exclusive, files::LockWait::No);
  if (lock->held()) return Taken::Held;
  return lock->error() == EWOULDBLOCK ? Taken::Busy : Taken::Unavailable;
}

}  // namespace

ProjectBusy::ProjectBusy(const std::string& project_path)
    : std::runtime_error("project held by another process: " + project_path), project_path_(project_path) {}

ProjectLock::ProjectLock(const std::string& project_path, WhenBusy when_busy) {
  const std::string key = LockFile(project_path);
  const std::lock_guard<std::mutex> guard(g_mutex);
  if (const auto held = g_holdings.find(key); held != g_holdings.end()) {
    ++held->second.depth;
    key_ = key;
    return;
  }
  std::unique_ptr<platform::files::FileLock> lock;
  switch (TakeLockFile(key, lock)) {
    case Taken::Held:
      g_holdings[key] = {std::move(lock), 1};
      key_ = key;
      return;
    case Taken::Busy:
      busy_ = true;
      if (when_busy == WhenBusy::Throw) throw ProjectBusy(project_path);
      return;
    case Taken::Unavailable:
      return;
  }
}

ProjectLock::~ProjectLock() {
  if (key_.empty()) return;
  const std::lock_guard<std::mutex> guard(g_mutex);
  const auto held = g_holdings.find(key_);
  if (--held->second.depth > 0) return;
  ::unlink(key_.c_str());  // before letting go; see TakeLockFile
  g_holdings.erase(held);
}

std::string ProjectBusyText(const std::string& project_path) {
  return "工程文件：“" + project_path + "”正在别处编译，请等其完成后再进行操作！";
}

}  // namespace keytool
