/*
 * Asks the dynamic loader which library contains this function's own address and resolves that
 * name with realpath, falling back to the loader's name when resolving fails.
 */
#include "module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace belmar_2 {

std::string module_path() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&module_path), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
  return resolved;
}

}  // namespace belmar_2
