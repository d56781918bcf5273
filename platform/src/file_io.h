// Whole-file reads and atomic whole-file replacement, shared by the stores that keep
// their state in files (registry hives, profile files).
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

enum class ReadStatus { Ok, Missing, Failed };

struct FileContent {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;
};

FileContent read_whole_file(const std::string& path);

// Replaces the file at `path` with `content`: a temporary file beside it, flushed to disk,
// then renamed over it, so readers see the old or the new content, never a mixture.
// With `mode` the file gets exactly that mode; without, an existing file keeps its mode
// and a new one gets 0666 less the umask.
bool replace_file(const std::string& path, std::string_view content,
                  std::optional<mode_t> mode = std::nullopt);

// Holds an exclusive flock on the file at `path`, opened with open(path, flags, mode).
// When the file is replaced (renamed over) while we wait, the lock moves to the new file,
// so a holder always owns the file that the path names.
class FileLock {
 public:
  FileLock(const std::string& path, int flags, mode_t mode);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }  // errno of the failure when not held

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Creates `path` and its missing parents with `mode`; true when it is a folder afterwards.
bool make_dirs(const std::string& path, mode_t mode);

// Folder part of a file name ("." when it has none).
std::string folder_of(const std::string& path);

}  // namespace platform::detail
