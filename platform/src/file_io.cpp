/*
 * Reads whole files within a size limit and replaces files through a temporary one in the same
 * folder that is renamed over the target. For a replacement, the FileReplacement constructor opens
 * the temporary file, write appends to it and commit renames it. While fd_ is 0 or more the
 * temporary file is pending, and the destructor removes it. Before a new one is made, those that
 * dead writers left for the same path are swept away.
 */
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

namespace platform::files {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of `path` are named "." + its name + ".tmp" + writer's pid + "-" + count.
std::string temporary_prefix(const std::string& path) {
  // Appended piece by piece: "." + a temporary string makes gcc -O3 warn (-Wrestrict) about
  // the standard library's copy.
  std::string prefix = ".";
  prefix += base_of(path);
  prefix += ".tmp";
  return prefix;
}

// The writer's pid from what follows the prefix in a temporary file's name, if it is one.
std::optional<pid_t> writer_of(std::string_view rest) {
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view count = rest.substr(dash + 1);
  if (count.empty() || !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // "1234-7" gives 1234; a pid of 0 or less is refused because kill would take it for a group of
  // processes.
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

// Removes the temporary files of `path` whose writer is gone: what a killed writer left.
// A writer that is still running (this one included) keeps its files.
void remove_leftovers(const std::string& path) {
  DIR* folder = ::opendir(folder_of(path).c_str());
  if (!folder) return;
  const std::string prefix = temporary_prefix(path);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> writer = writer_of(name.substr(prefix.size()));
    // Signal 0 only asks whether the process exists. EPERM means it runs under another user, so
    // just ESRCH counts as gone.
    if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

// Creates a fresh temporary file beside `path`; returns its descriptor and name.
int create_temporary(const std::string& path, std::string& name) {
  // Shared by all threads, so that two replacements in one process get different numbers.
  static std::atomic<unsigned> counter{0};
  remove_leftovers(path);
  const std::string stem = folder_of(path) + "/" + temporary_prefix(path) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(counter.fetch_add(1));
    // O_EXCL fails on an existing name, links included, so no file already there is opened or
    // overwritten.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes a rename in the folder last through a crash; a failure is not reported.
void sync_folder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileContent read_whole_file(const std::string& path, std::size_t max_size, Links links) {
  FileContent result;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0)));
  if (fd.get() < 0) {
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    return result;
  }
  struct stat st {};
  // Turns down a large file before reading it; the loop checks again since the file can grow
  // meanwhile.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > max_size)
    return result;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    result.bytes.append(chunk, static_cast<std::size_t>(n));
    if (result.bytes.size() > max_size) {
      result.bytes.clear();
      return result;
    }
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool replace_file(const std::string& path, std::string_view content, std::optional<mode_t> mode,
                  Durability durability) {
  FileReplacement file(path, mode);
  return file.is_open() && file.write(content) && file.commit(durability);
}

FileReplacement::FileReplacement(std::string path, std::optional<mode_t> mode) : path_(std::move(path)) {
  // Without an existing file mode stays empty, and the new one keeps 0666 less the umask from
  // open.
  if (!mode) mode = existing_mode(path_);
  fd_ = create_temporary(path_, temporary_);
  if (fd_ >= 0 && mode && ::fchmod(fd_, *mode) != 0) discard();
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
  // After commit or an earlier discard nothing is pending, so the destructor does nothing.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
}

bool FileReplacement::write(std::string_view data) {
  // One failure sticks: part of the data may be in the file, so later writes and commit refuse it.
  if (fd_ < 0 || write_failed_) return false;
  write_failed_ = !write_all(fd_, data);
  return !write_failed_;
}

bool FileReplacement::commit(Durability durability) {
  if (fd_ < 0) return false;
  // The flush comes before the rename, or a crash could leave the final name on incomplete data.
  // Atomic skips it: readers still see the old or the new content, but a crash may lose data.
  const bool written = !write_failed_ && (durability == Durability::Atomic || ::fsync(fd_) == 0);
  // Closed even after a failed write; close itself can report a late write error, which also
  // prevents the rename.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary_.c_str());
    return false;
  }
  if (durability == Durability::Flushed) sync_folder(folder_of(path_));
  return true;
}

std::optional<mode_t> existing_mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

bool make_owner_writable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  // Other kinds of file, links among them, are left alone and count as success.
  if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) != 0) return true;
  // Never through a link that may have taken the file's place since.
  return ::fchmodat(AT_FDCWD, path.c_str(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool make_dirs(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = folder_of(path);
  // For "a/b/c" this makes "a", then "a/b"; the recursion ends at an existing folder, "." or "/".
  if (parent != path && parent != "." && !make_dirs(parent, mode)) return false;
  // EEXIST may come from another process making the same folder; the stat below tells whether it
  // is one.
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform::files
