/*
 * Resolves a name against the program's folder, taking null as empty.
 */
#include "keycore/module_path.h"

#include "platform/paths.h"

namespace keyaccess {

std::string resolve_module_path(const char* name) {
  return platform::resolve_in_folder(platform::program_folder(), name ? name : "");
}

}  // namespace keyaccess
