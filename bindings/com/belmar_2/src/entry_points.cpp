// The four entry points of the in-process server.
#include "call_guard.h"
#include "class_factory.h"
#include "module_lock.h"
#include "platform/export.h"
#include "platform/paths.h"
#include "registration.h"

QORV_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid, void** object) {
  if (object == nullptr) return com::E_POINTER;
  *object = nullptr;
  belmar_2::ClassFactory* factory = belmar_2::class_factory_for(clsid);
  if (factory == nullptr) return com::CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(riid, object);
}

QORV_EXPORT com::HRESULT DllCanUnloadNow() {
  // Class objects do not add to this count, so a client that keeps only a factory needs
  // LockServer(TRUE) to hold the library in memory.
  return belmar_2::module_lock_count() == 0 ? com::S_OK : com::S_FALSE;
}

QORV_EXPORT com::HRESULT DllRegisterServer() {
  return belmar_2::guarded([] {
    // The address of a function inside this library tells module_file which module's path to
    // register.
    const std::string path = platform::module_file(reinterpret_cast<const void*>(&DllRegisterServer));
    // Without a path the entries would name no server, so nothing is written.
    if (path.empty()) return com::SELFREG_E_CLASS;
    return belmar_2::register_server(path);
  });
}

QORV_EXPORT com::HRESULT DllUnregisterServer() {
  return belmar_2::guarded([] { return belmar_2::unregister_server(); });
}
