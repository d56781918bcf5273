// Program folder and the file-name rules of the system on this platform.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Folder of the running program (/proc/self/exe), with a trailing '/'.
std::string program_folder();
// Full file name of the running program.
std::string program_file();

// Full file name, links resolved, of the loaded program or library that contains
// `address` (any address inside it); "" when it cannot be told.
std::string module_file(const void* address);
// Its folder, with a trailing '/'; "" when it cannot be told.
std::string module_folder(const void* address);
// The folder part of a file name, with its trailing '/'; "" for a name without a folder.
std::string folder_of_file(std::string_view file);

// A name is absolute when it contains ":\" or begins with "/".
bool is_absolute_name(std::string_view name);
// Turns "\" into "/" (folder separators of relative names).
std::string to_native_separators(std::string_view name);
// A file or folder name as a program hands it to the libraries, named as files are named
// here (UTF-8): a name that is valid UTF-8 stays as it is; any other is GBK, the code page
// in which programs written for Windows pass their names. Then "\" becomes
// "/". Relative names stay relative.
std::string native_file_name(std::string_view name);
// Absolute names unchanged (separators converted when they hold ":\"); relative names
// appended to `folder` (which ends with '/'). The name is read as native_file_name reads it.
std::string resolve_in_folder(std::string_view folder, std::string_view name);

// Path of the entry of `folder` (which ends with '/') whose name equals `file` without
// regard to ASCII case; empty when there is none.
std::string find_without_case(const std::string& folder, const std::string& file);

}  // namespace platform
