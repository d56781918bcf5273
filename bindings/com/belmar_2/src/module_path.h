#pragma once
#include <string>

namespace belmar_2 {

// Full path of the library that holds this code ("" when it cannot be found).
std::string module_path();

}  // namespace belmar_2
