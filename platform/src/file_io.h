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

// Creates `path` and its missing parents with `mode`; true when it is a folder afterwards.
bool make_dirs(const std::string& path, mode_t mode);

// Folder part of a file name ("." when it has none).
std::string folder_of(const std::string& path);

}  // namespace platform::detail
