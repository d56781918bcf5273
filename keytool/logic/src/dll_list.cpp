/*
 * Installs the libraries listed in ToolConfig.ini. Each key of the list section is a library path
 * and its value holds flags that decide how the file is copied into the system folder and whether
 * it is registered there. InstallRegisterDllList walks the keys in file order and InstallSystemDll
 * handles one library, with the copying and registering left to a LibraryInstaller. A failing
 * library does not stop the others.
 */
#include "keytool/dll_list.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <platform/file_io.h>
#include <platform/paths.h>
#include <platform/profile.h>

#include <filesystem>

#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/int_text.h"
#include "keytool/result_codes.h"
#include "keytool/tool_config.h"

namespace keytool {
namespace {

constexpr const char* kSection = "RegisterDllList";

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Key names of a section, in file order, as the profile reader lists them.
std::vector<std::string> SectionKeys(const std::string& file, const std::string& section) {
  std::vector<char> buffer(32 * 1024);
  const std::size_t used = platform::profile::get_string(section.c_str(), nullptr, "", buffer.data(),
                                                         buffer.size(), file);
  std::vector<std::string> keys;
  // The names lie one after the other, each ended by a zero byte: for "a" and "bc", at goes from 0
  // to 2 to 5. An empty name ends the list.
  for (std::size_t at = 0; at < used;) {
    const std::string key(buffer.data() + at);
    if (key.empty()) break;
    keys.push_back(key);
    at += key.size() + 1;
  }
  return keys;
}

}  // namespace

bool SystemLibraryInstaller::CopyFile(const std::string& from, const std::string& to,
                                      bool fail_if_exists) {
  namespace files = platform::files;
  if (fail_if_exists && FileExists(to)) return false;
  // Made aside and renamed over the target, never rewritten in place: a program that has
  // the old library loaded keeps its file.
  const files::FileContent library = files::read_whole_file(from);
  if (library.status != files::ReadStatus::Ok) return false;
  files::FileReplacement copy(to, files::existing_mode(from));
  return copy.is_open() && copy.write(library.bytes) && copy.commit();
}

std::int32_t SystemLibraryInstaller::RegisterServerDll(const std::string& path) {
  // RTLD_NOW resolves all functions at load time, so a library with an unresolved one fails here
  // and not in the middle of registering.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return kLibraryNotLoaded;
  using Entry = std::int32_t (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(library, "DllRegisterServer"));
  const std::int32_t result = entry ? entry() : kNoRegisterEntry;
  ::dlclose(library);
  return result;
}

std::int32_t ReadIniSectionKeys(const std::string& file, const std::string& section,
                                std::vector<std::string>& keys) {
  // Cleared first, so that a failure leaves an empty list and not the caller's old keys.
  keys.clear();
  if (!ClearFileAttributes(file)) return kFileUnreadable;
  keys = SectionKeys(file, section);
  return 0;
}

std::int32_t ReadIniInteger(const std::string& file, const std::string& section,
                            const std::string& key, std::int32_t& value) {
  if (!ClearFileAttributes(file)) return kFileUnreadable;
  // A missing value or one that is not a number becomes 0.
  value = StrToIntDef(platform::profile::get_string(section, key, "", file), 0);
  return 0;
}

// Returns 1 when first is newer, 0 when equal, -2 when older and -1 when either file's time cannot
// be read. Times are compared in steps of two seconds: 100 and 101 both give 50 and count as
// equal, while 102 gives 51 and is newer.
int CompareFileAge(const std::string& first, const std::string& second) {
  struct stat a {}, b {};
  if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0) return -1;
  const auto age_a = a.st_mtim.tv_sec / 2;
  const auto age_b = b.st_mtim.tv_sec / 2;
  if (age_a > age_b) return 1;
  if (age_a == age_b) return 0;
  return -2;
}

std::int32_t InstallSystemDll(const std::string& path, std::int32_t flags,
                              const std::string& system_folder, LibraryInstaller& installer) {
  if (!FileExists(path)) return kLibraryMissing;
  const std::string target = system_folder + "/" + FileNamePart(path);
  // The low four bits choose the copying: 1 replaces the target, 2 replaces it only when the
  // source is newer, and other values copy only where no target exists. The next four bits equal
  // to 1 ask for registration, so 0x12 means copy if newer, then register.
  const int copy_policy = flags & 0x0F;
  const bool replace = copy_policy == 1 || (copy_policy == 2 && CompareFileAge(path, target) == 1);
  // A library that already lies in the system folder (the default) needs no copy.
  std::error_code error;
  // With an error argument, equivalent gives false for a target that does not exist yet, and the
  // copy goes ahead.
  const bool same_file = std::filesystem::equivalent(path, target, error);
  // Without replace, CopyFile also returns false when the target is already there, which is no
  // error; so a failed copy is reported only when replacing was asked for.
  if (!same_file && !installer.CopyFile(path, target, !replace) && replace) return kLibraryNotCopied;
  // The file in the system folder is registered, not the listed one, and also when no copy was
  // made.
  if ((flags & 0xF0) == 0x10) return installer.RegisterServerDll(target);
  return 0;
}

std::string GetSystemFolder(const std::string& app_dir) {
  const std::string file = app_dir + kToolConfigName;
  std::string folder = platform::profile::get_string("Install", "SystemFolder", "", file);
  // A relative folder is taken from the program folder. Trailing slashes go because
  // InstallSystemDll adds its own, but a lone "/" stays.
  folder = folder.empty() ? app_dir : platform::resolve_in_folder(app_dir, GbkToUtf8(folder));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::int32_t InstallRegisterDllList(const std::string& app_dir, LibraryInstaller& installer) {
  const std::string file = app_dir + kToolConfigName;
  std::int32_t result = 0;
  std::vector<std::string> keys;
  ReadIniSectionKeys(file, kSection, keys);
  const std::string system_folder = GetSystemFolder(app_dir);
  for (const std::string& key : keys) {
    std::int32_t flags = 0;
    // When the flags cannot be read they stay 0 and the library is still handled. result keeps the
    // last nonzero code, as a later success does not reset it.
    if (const std::int32_t code = ReadIniInteger(file, kSection, key, flags); code != 0) result = code;
    const std::string path = platform::resolve_in_folder(app_dir, GbkToUtf8(key));
    if (const std::int32_t code = InstallSystemDll(path, flags, system_folder, installer); code != 0)
      result = code;
  }
  return result;
}

}  // namespace keytool
