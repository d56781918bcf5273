// Setting.ini beside the program: the client's connection settings and the server's limits.
#pragma once
#include <string>

namespace qorv_ex::lan {

// Full name of Setting.ini in the folder of the process's program.
const std::string& setting_path();

}  // namespace qorv_ex::lan
