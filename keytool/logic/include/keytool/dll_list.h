// The library list of ToolConfig.ini, section [RegisterDllList]: each key names a library
// file, its value carries flags (low nibble: copy policy, high nibble 1: register). The
// libraries are copied into the system folder, which [Install] SystemFolder names (by
// default the program folder), and registered by their DllRegisterServer entry. Relative
// names lie in the program folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace keytool {

// What the list does to the system: copy a file, load a library and register it.
class LibraryInstaller {
 public:
  virtual ~LibraryInstaller() = default;
  // Copies from to to; with fail_if_exists an existing target is left alone and false
  // comes back. A target that is replaced is replaced whole, never rewritten in place.
  virtual bool CopyFile(const std::string& from, const std::string& to, bool fail_if_exists) = 0;
  // kLibraryNotLoaded when the library cannot be loaded, kNoRegisterEntry without a
  // DllRegisterServer entry, else the entry's result (result_codes.h).
  virtual std::int32_t RegisterServerDll(const std::string& path) = 0;
};

// The real thing: a file copy (made aside and renamed over the target) and dlopen/dlsym.
class SystemLibraryInstaller final : public LibraryInstaller {
 public:
  bool CopyFile(const std::string& from, const std::string& to, bool fail_if_exists) override;
  std::int32_t RegisterServerDll(const std::string& path) override;
};

// 0 or the last non-zero result met in the list; nothing is shown and nothing stops.
std::int32_t InstallRegisterDllList(const std::string& app_dir, LibraryInstaller& installer);

// 0 or kFileUnreadable (the file's attributes cannot be cleared, as a rule because it is
// missing).
std::int32_t ReadIniSectionKeys(const std::string& file, const std::string& section,
                                std::vector<std::string>& keys);
std::int32_t ReadIniInteger(const std::string& file, const std::string& section,
                            const std::string& key, std::int32_t& value);

// 0, kLibraryMissing, kLibraryNotCopied, kLibraryNotLoaded, kNoRegisterEntry or the
// registration's result. path and system_folder are already resolved.
std::int32_t InstallSystemDll(const std::string& path, std::int32_t flags,
                              const std::string& system_folder, LibraryInstaller& installer);

// 1 first newer, 0 same time, -2 second newer, -1 a time cannot be read. Times compare in
// two-second steps.
int CompareFileAge(const std::string& first, const std::string& second);

// [Install] SystemFolder of ToolConfig.ini resolved in app_dir, or app_dir; no trailing "/".
std::string GetSystemFolder(const std::string& app_dir);

}  // namespace keytool
