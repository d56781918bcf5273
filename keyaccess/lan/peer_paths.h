// File and folder names that a peer sends are confined to the server program's folder:
// relative names only ("\" or "/" between folders), no "..", and no symbolic link that
// leads out of the folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qorv_ex::lan {

// The full name inside root (a folder, without a trailing '/'), or nullopt when the name
// would leave it. The empty name stands for root itself.
std::optional<std::string> confine_peer_name(std::string_view name, const std::string& root);

// True when path exists and, with its symbolic links resolved, lies inside root.
bool stays_inside(const std::string& path, const std::string& root);

// True when both names denote one file: the same existing file (links included), or
// the same name when the output does not exist yet.
bool same_file(const std::string& a, const std::string& b);

// The server program's folder with symbolic links resolved, without a trailing '/'.
const std::string& server_root();

}  // namespace qorv_ex::lan
