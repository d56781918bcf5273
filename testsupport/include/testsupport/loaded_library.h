// A deliverable loaded by file name for a test, the way its users load it (RTLD_LOCAL),
// unloaded when the object goes.
#pragma once
#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace testsupport {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& file) : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error("cannot load " + file + ": " + ::dlerror());
  }
  ~LoadedLibrary() {
    if (handle_) ::dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The exported function or variable `name`, as a pointer of type T; throws when missing.
  template <class T>
  T symbol(const char* name) const {
    void* address = ::dlsym(handle_, name);
    if (!address) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<T>(address);
  }

 private:
  void* handle_;
};

// Whether the library of this file is loaded in the process right now (by anyone).
inline bool library_is_loaded(const std::string& file) {
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  ::dlclose(handle);
  return true;
}

}  // namespace testsupport
