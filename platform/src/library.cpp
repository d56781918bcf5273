#include "platform/library.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>

#include <cstdlib>
#include <sstream>

#include "platform/paths.h"

namespace platform {

namespace {

// Path of the entry of `folder` whose name equals `file` without regard to case.
std::string find_without_case(const std::string& folder, const std::string& file) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, file.c_str()) == 0) {
      found = folder + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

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
