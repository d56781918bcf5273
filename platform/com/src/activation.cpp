/*
 * Turns a class identifier into an object by way of the registry and the shared library named
 * there. CoCreateInstance obtains a class factory through CoGetClassObject, which looks up the
 * path, loads the library through one process-wide cache and calls its DllGetClassObject export.
 * The factory then makes the object and is released, while the library stays loaded.
 */
#include "com/activation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "platform/registry.h"

namespace com {
namespace {

// Server libraries stay loaded for the life of the process, as objects made by them may
// be alive anywhere.
class LoadedServers {
 public:
  // Handle of the library at `path`, loading it on first use; null when it cannot load.
  void* get(const std::string& path) {
    // Held through dlopen too, so a second thread asking for the same path waits and then finds
    // the entry. The mutex is not recursive, so a library's static initialisers must not activate
    // classes through this cache.
    std::lock_guard<std::mutex> hold(mutex_);
    if (auto it = handles_.find(path); it != handles_.end()) return it->second;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed load is not recorded, so the next request for the path tries again.
    if (handle != nullptr) handles_.emplace(path, handle);
    return handle;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, void*> handles_;
};

LoadedServers& loaded_servers() {
  static LoadedServers servers;
  return servers;
}

// The default value of HKCR\CLSID\{clsid}\InprocServer32, or "" when there is none.
std::string inproc_server_path(REFCLSID clsid) {
  const std::string key = "CLSID\\" + to_string(clsid) + "\\InprocServer32";
  const auto value = platform::registry::get_value(platform::registry::Hive::ClassesRoot, key, "");
  if (!value) return {};
  // A registry value of another type than string ends up as an empty path, which the caller
  // reports as a class that is not registered.
  const std::string* path = std::get_if<std::string>(&*value);
  return path != nullptr ? *path : std::string();
}

HRESULT get_class_object(REFCLSID clsid, DWORD context, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Other server kinds may be asked for in the same mask; the in-process bit is the one that must
  // be present.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  const std::string path = inproc_server_path(clsid);
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  void* library = loaded_servers().get(path);
  if (library == nullptr) return CO_E_DLLNOTFOUND;
  auto entry = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
  if (entry == nullptr) return CO_E_ERRORINDLL;
  return entry(clsid, riid, object);
}

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }

void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
  try {
    // The string, map and lock operations below can throw, and no exception may cross this
    // interface, so whatever is thrown becomes a result code.
    return get_class_object(clsid, context, riid, object);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                      reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  const HRESULT created = factory->CreateInstance(outer, riid, object);
  // The factory reference is given back whether or not creation succeeded; a created object is
  // held by its own reference in `object`.
  factory->Release();
  return created;
}

}  // namespace com
