/*
 * Finds the files and folders of the running program and its modules, and turns file names that
 * are in GBK or use backslashes into native ones. A folder taken from a file name keeps its
 * trailing slash, so a file name can be appended directly. Names are decoded first and only then
 * searched for separators.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/codepage.h"

namespace platform {

std::string program_file() {
  std::vector<char> buffer(4096);
  // readlink writes no terminating zero, so the string is built from the returned count.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), std::size_t(n));
}

std::string program_folder() {
  std::string folder = folder_of_file(program_file());
  return folder.empty() ? std::string("./") : folder;
}

std::string module_file(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  char resolved[PATH_MAX];
  // The loader may know the module by a relative path; realpath makes it absolute, and when that
  // fails the loader's name is returned as it is.
  return ::realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

std::string module_folder(const void* address) { return folder_of_file(module_file(address)); }

// "/usr/lib/x.so" gives "/usr/lib/", and a name without a slash gives an empty string.
std::string folder_of_file(std::string_view file) {
  const auto slash = file.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

bool is_absolute_name(std::string_view name) {
  return name.find(":\\") != std::string_view::npos || (!name.empty() && name.front() == '/');
}

std::string to_native_separators(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

namespace {

// Decoded before anything looks at its separators: a GBK character may end in the byte of "\".
std::string decoded_file_name(std::string_view name) {
  return is_valid_utf8(name) ? std::string(name) : gbk_to_utf8(name);
}

}  // namespace

std::string native_file_name(std::string_view name) { return to_native_separators(decoded_file_name(name)); }

// Folder "data" and name "a\b.txt" give "data/a/b.txt"; an absolute name ignores the folder.
std::string resolve_in_folder(std::string_view folder, std::string_view name) {
  const std::string decoded = decoded_file_name(name);
  if (is_absolute_name(decoded)) {
    // A Windows-style "X:\..." name has no meaning of its own here; its separators do.
    return decoded.front() == '/' ? decoded : to_native_separators(decoded);
  }
  std::string out(folder);
  // An empty folder gets no slash, which would turn a relative name into one from the root.
  if (!out.empty() && out.back() != '/') out += '/';
  return out + to_native_separators(decoded);
}

// The folder must end in a slash, as the entry is appended directly. The result has the spelling
// on disk; of several names that differ only in case, the first that readdir returns wins. Empty
// when the folder cannot be opened or nothing matches.
std::string find_without_case(const std::string& folder, const std::string& file) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, file.c_str()) == 0) {
      found = folder + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace platform
