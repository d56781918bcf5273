// File operations keytool needs beyond the platform's file routines: attributes,
// owner-only files, and where the program runs from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace keytool {

bool FileExists(const std::string& path);
// The entry (file or folder) at path, or else the entry of its folder whose name equals
// path's name without regard to case, as names are matched on the platform that the files
// come from; empty text when there is neither.
std::string FindIgnoringCase(const std::string& path);
// Size of a regular file; nullopt when there is none at path.
std::optional<std::uint64_t> FileSize(const std::string& path);

// platform::files::make_owner_writable: the file itself, never a symbolic link's target.
bool ClearFileAttributes(const std::string& path);
// Restricts an existing file to its owner (0600); false when missing or not changeable.
bool MakeOwnerOnly(const std::string& path);
// True when the file does not exist or could be made writable.
bool MakeFileWritable(const std::string& path);

// True when the path lies on an optical disc file system.
bool IsCdRomPath(const std::string& path);

}  // namespace keytool
