// Parts of file names: the folder ends at the last "/", the extension starts at the last
// "." of the name behind it.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

// The name without its folder.
std::string ExtractFileName(std::string_view path);
// The extension with its dot, or empty text.
std::string ExtractFileExt(std::string_view path);
// The path with its extension (if any) replaced by ext, which is appended as written.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

}  // namespace keytool
