/*
 * Answers questions about files on disk and adjusts their permissions, mostly by way of stat, and
 * finds a file whose name is spelled in another letter case.
 */
#include "keytool/file_ops.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace keytool {
namespace {

constexpr long kUdfSuperMagic = 0x15013346;

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An exact match wins and is returned unchanged; otherwise the name is looked up in its folder
// without regard to case.
std::string FindIgnoringCase(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return path;
  // The folder has to keep its trailing slash, because whatever follows it in the path is taken
  // for the name.
  const std::string folder = platform::folder_of_file(path);
  const std::string name = path.substr(folder.size());
  if (!folder.empty()) return platform::find_without_case(folder, name);
  const std::string found = platform::find_without_case("./", name);
  return found.empty() ? found : found.substr(2);  // without the "./" that found it
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool ClearFileAttributes(const std::string& path) { return platform::files::make_owner_writable(path); }

bool MakeOwnerOnly(const std::string& path) {
  if (!FileExists(path)) return false;
  return ::chmod(path.c_str(), 0600) == 0;
}

// A path that cannot be examined, as when the file does not exist yet, counts as writable, so that
// a caller can go on to create it.
bool MakeFileWritable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return true;
  return ClearFileAttributes(path);
}

// Also false when the file system cannot be queried, as for a path that does not exist.
bool IsCdRomPath(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return false;
  return info.f_type == ISOFS_SUPER_MAGIC || info.f_type == kUdfSuperMagic;
}

}  // namespace keytool
