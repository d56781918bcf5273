// Whole-file reads and atomic whole-file replacement, shared by everything that keeps its
// state in files (registry hives, profile files, simulated keys); their locks are in
// file_lock.h.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

enum class ReadStatus { Ok, Missing, Failed };

struct FileContent {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;
};

enum class Links { Follow, Refuse };
// Files larger than max_size fail instead of being read; with Links::Refuse a path that
// names a symbolic link fails too.
FileContent read_whole_file(const std::string& path, std::size_t max_size = SIZE_MAX,
                            Links links = Links::Follow);

// Writes all of data, going on after short writes and interruptions.
bool write_all(int fd, std::string_view data);

enum class Durability { Flushed, Atomic };  // Atomic: renamed into place, not synced to disk

// Replaces the file at `path` with `content`: a temporary file beside it (a FileReplacement),
// flushed to disk, then renamed over it, so readers see the old or the new content, never a
// mixture.
// With Durability::Atomic the flush is left out, for state that changes often and
// may lose its last change in a crash of the whole machine.
// With `mode` the file gets exactly that mode; without, an existing file keeps its mode
// and a new one gets 0666 less the umask.
bool replace_file(const std::string& path, std::string_view content,
                  std::optional<mode_t> mode = std::nullopt,
                  Durability durability = Durability::Flushed);

// A new content for the file at `path`, written piece by piece into a temporary file beside
// it and put in place (renamed over it) only by commit(). Until then, and whatever fails,
// the file at `path` stays as it was; the temporary is removed unless committed. `mode` as
// for replace_file. Temporary files of `path` whose writer is gone (killed before it could
// remove its own) are removed first.
class FileReplacement {
 public:
  explicit FileReplacement(std::string path, std::optional<mode_t> mode = std::nullopt);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when the temporary file cannot be created beside `path` (or given its mode).
  bool is_open() const { return fd_ >= 0; }
  bool write(std::string_view data);
  // The temporary file's name, for content that another library writes by name (a
  // database copy); commit() puts what it wrote in place.
  const std::string& temporary_name() const { return temporary_; }
  // True when everything was written and the file is in place.
  bool commit(Durability durability = Durability::Flushed);

 private:
  void discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool write_failed_ = false;
};

// The permission bits of the file at `path`; nullopt when there is none.
std::optional<mode_t> existing_mode(const std::string& path);

// Gives the owner write permission on the regular file at `path`, so that it can be written
// anew (what clearing a file's read-only attribute does). Only the file itself: a symbolic
// link, its target and anything else that is not a regular file are left as they are.
// False when nothing is at `path` or the permission cannot be given.
bool make_owner_writable(const std::string& path);

// Creates `path` and its missing parents with `mode`; true when it is a folder afterwards.
bool make_dirs(const std::string& path, mode_t mode);

// Folder part of a file name ("." when it has none).
std::string folder_of(const std::string& path);

}  // namespace platform::files
