// The work of the key-file exports once their names are resolved, for the LAN server, which
// confines the names a peer sends (and the files a walk reaches) to the folder it serves.
#pragma once
#include <string>
#include <vector>

#include "keycore/key_files.h"

namespace qorv_ex {

// E_Dec_3 on names as the platform takes them, on the first key found.
int decipher_key_file_names(const char* h1, const char* h2, const std::vector<std::string>& names);

// E_Ex_1 and E_Ex_2 on a resolved folder; admit chooses the files of the walk.
int decipher_key_folder_by_codes(const char* h1, const char* h2, const std::string& folder,
                                 const char* key_path, const keyaccess::KeyFileFilter& admit = {});
int decipher_key_folder_by_slot(int slot, const std::string& folder, const char* key_path,
                                const keyaccess::KeyFileFilter& admit = {});

}  // namespace qorv_ex
