#include "lan/settings_file.h"

#include "platform/paths.h"

namespace qorv_ex::lan {

const std::string& setting_path() {
  static const std::string path = platform::program_folder() + "Setting.ini";
  return path;
}

namespace {
// Built when the library is loaded, as the program's folder cannot change afterwards.
__attribute__((constructor)) void init_setting_path() { setting_path(); }
}  // namespace

}  // namespace qorv_ex::lan
