/*
 * Turns a peer's name into a full path in two stages. The text is split into parts and refused if
 * it is absolute or climbs; then the deepest part present on disk is resolved and compared with
 * the resolved root.
 */
#include "lan/peer_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/paths.h"

namespace qorv_ex::lan {

namespace {

std::optional<std::string> real_path(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string out(resolved);
  // realpath allocated the buffer with malloc, so it goes back through free.
  std::free(resolved);
  return out;
}

bool inside(const std::string& path, const std::string& root) {
  if (path == root) return true;
  // The added slash keeps siblings out: with root /srv/app, the path /srv/app2/x does not match.
  const std::string prefix = root == "/" ? root : root + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::optional<std::string> confine_peer_name(std::string_view name, const std::string& root) {
  if (platform::is_absolute_name(name) || (!name.empty() && name.front() == '\\')) return std::nullopt;
  std::vector<std::string> parts;
  const std::string native = platform::native_file_name(name);
  std::size_t at = 0;
  // The <= also admits the empty part after a closing slash. "a//b/./c" yields a, b and c.
  while (at <= native.size()) {
    std::size_t slash = native.find('/', at);
    if (slash == std::string::npos) slash = native.size();
    const std::string part = native.substr(at, slash - at);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.push_back(part);
    at = slash + 1;
  }
  std::string full = root;
  for (const std::string& part : parts) full += "/" + part;

  // The deepest part that exists decides: after resolving its links it must still lie
  // inside root. What does not exist yet holds no link.
  std::string existing = full;
  for (;;) {
    struct stat st;
    // lstat also finds a dangling link, which stays_inside then refuses. For new/a.txt without a
    // folder new, the loop steps back to root.
    if (::lstat(existing.c_str(), &st) == 0) break;
    const std::size_t slash = existing.rfind('/');
    // Never climbs above root: if root itself is missing, the name is refused.
    if (existing.size() <= root.size() || slash == std::string::npos) return std::nullopt;
    existing.erase(slash);
  }
  if (!stays_inside(existing, root)) return std::nullopt;
  return full;
}

bool stays_inside(const std::string& path, const std::string& root) {
  const auto real_root = real_path(root);
  const auto real = real_path(path);  // fails for a dangling link
  return real_root && real && inside(*real, *real_root);
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  // Inode numbers are unique only within one device, so both must agree.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

const std::string& server_root() {
  static const std::string root = [] {
    std::string folder = platform::program_folder();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return real_path(folder).value_or(folder);
  }();
  return root;
}

}  // namespace qorv_ex::lan

