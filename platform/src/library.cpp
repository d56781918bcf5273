/*
 * Loads shared libraries by their bare name and wraps symbol lookup and release. load_library
 * tries the folder of the module that contains the caller address, then the dynamic loader's own
 * search, then the folders of LD_LIBRARY_PATH, and the first file that opens wins.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <sstream>

#include "platform/paths.h"

namespace platform {

namespace {

// RTLD_NOW makes a library with unresolved functions fail here, where the next place can still be
// tried, and not at a later call.
void* open_file(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

void* load_library(const std::string& name, const void* caller) {
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  const std::string file = "lib" + name + ".so";

  std::string own = module_folder(caller);
  if (!own.empty()) {
    std::string path = find_without_case(own, file);
    if (!path.empty())
      if (void* handle = open_file(path)) return handle;
  }
  if (void* handle = open_file(file)) return handle;
  // The loader's search is exact about case, so these folders are gone through again without it:
  // "Foo" also finds libfoo.so.
  if (const char* search = std::getenv("LD_LIBRARY_PATH")) {
    std::stringstream folders(search);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
      if (folder.empty()) continue;
      if (folder.back() != '/') folder += '/';
      std::string path = find_without_case(folder, file);
      if (!path.empty())
        if (void* handle = open_file(path)) return handle;
    }
  }
  return nullptr;
}

void* library_symbol(void* library, const char* symbol) {
  return library ? ::dlsym(library, symbol) : nullptr;
}

void free_library(void* library) {
  if (library) ::dlclose(library);
}

}  // namespace platform
