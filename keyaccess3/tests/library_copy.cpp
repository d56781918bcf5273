/*
 * Loads a private copy of the library from a scratch folder and looks up its exports by name,
 * throwing on failure.
 */
#include "library_copy.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace qorv_ex3_test {

LibraryCopy::LibraryCopy(const std::string& device_library) {
  namespace fs = std::filesystem;
  fs::copy_file(QORV_EX3_LIBRARY, folder_.file("libqorv_Ex3.so"));
  if (!device_library.empty()) fs::copy_file(device_library, device_file());
  handle_ = ::dlopen(folder_.file("libqorv_Ex3.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error(std::string("cannot load the copy: ") + ::dlerror());
}

LibraryCopy::~LibraryCopy() {
  // The body runs before folder_ is destroyed, so the handle is closed first.
  if (handle_) ::dlclose(handle_);
}

void* LibraryCopy::symbol(const char* name) const {
  void* address = ::dlsym(handle_, name);
  if (!address) throw std::runtime_error(std::string("no export ") + name);
  return address;
}

std::string device_without(const std::string& entry) {
  return std::string(PARTIAL_DEVICE_DIR) + "/" + entry + "/libNT_KEYDRV3.so";
}

bool is_loaded(const std::string& file) {
  // RTLD_NOLOAD only probes, but a hit still adds a reference, which the dlclose below must give
  // back.
  void* handle = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  ::dlclose(handle);
  return true;
}

}  // namespace qorv_ex3_test
