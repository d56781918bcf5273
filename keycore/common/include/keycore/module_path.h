// Compiled-file and key-file names given to the library lie in the folder of the program
// that loaded it unless they are absolute.
#pragma once
#include <string>

namespace keyaccess {

// Absolute names (":\" anywhere or a leading "/") stay as they are; other names, with "\"
// as a folder separator, are taken in the program's folder. A name that is not UTF-8 is
// read as GBK (platform::native_file_name).
std::string resolve_module_path(const char* name);

}  // namespace keyaccess
