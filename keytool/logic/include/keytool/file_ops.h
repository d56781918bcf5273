// File operations keytool needs beyond the standard library: attributes, owner-only files,
// atomic replacement, and where the program runs from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace keytool {

enum class FileMode {
  KeepOrDefault,  // a replaced file keeps its permissions; a new one gets the default
  OwnerOnly,      // 0600 whatever was there
};

bool FileExists(const std::string& path);
// Size of a regular file; nullopt when there is none at path.
std::optional<std::uint64_t> FileSize(const std::string& path);
// Creates the file empty or truncates it.
bool TruncateFile(const std::string& path);
// Writes content to a temporary file beside path and renames it over path.
bool WriteFileAtomically(const std::string& path, const std::string& content, FileMode mode);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Makes an existing file writable by its owner (what clearing its attributes does);
// false when it is missing or cannot be changed.
bool ClearFileAttributes(const std::string& path);
// Restricts an existing file to its owner (0600); false when missing or not changeable.
bool MakeOwnerOnly(const std::string& path);
// True when the file does not exist or could be made writable.
bool MakeFileWritable(const std::string& path);

// True when the path lies on an optical disc file system.
bool IsCdRomPath(const std::string& path);

}  // namespace keytool
