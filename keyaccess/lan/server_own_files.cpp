#include "lan/server_own_files.h"

#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "lan/net_log.h"

namespace qorv_ex::lan {

namespace {

std::optional<std::pair<dev_t, ino_t>> inode_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

// The name of a file that does not exist, with its folder's links resolved.
std::string resolved_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (!resolved) return path;
  std::string out(resolved);
  std::free(resolved);
  if (out.back() != '/') out += '/';
  return out + path.substr(slash + 1);
}

// "name.so", or "name.so.1.2", in any case.
bool named_like_library(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (;;) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return false;
    const std::string_view last = std::string_view(name).substr(dot + 1);
    if (last == "so") return dot > 0;
    if (!std::all_of(last.begin(), last.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    name.erase(dot);
  }
}

std::string current_folder() {
  char here[PATH_MAX];
  return ::getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

// The program and every shared object loaded in the process.
std::vector<std::string> loaded_files() {
  std::vector<std::string> files{"/proc/self/exe"};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &files);
  return files;
}

}  // namespace

ServerOwnFiles::ServerOwnFiles(const std::string& settings_file) {
  std::vector<std::string> own = loaded_files();
  own.push_back(settings_file);
  own.push_back(current_folder() + "/" + kLogFileName);
  for (const std::string& path : own) {
    if (const auto inode = inode_of(path)) existing_.insert(*inode);
    else missing_.insert(resolved_name(path));
  }
}

bool ServerOwnFiles::contains(const std::string& path) const {
  if (named_like_library(path)) return true;
  // A file that exists is an own file when it is one (by any name); one that does not can
  // only become an own file that does not exist yet.
  if (const auto inode = inode_of(path)) return existing_.count(*inode) > 0;
  return missing_.count(resolved_name(path)) > 0;
}

}  // namespace qorv_ex::lan
