/*
 * Keeps one static class object for each of the two classes and creates their objects through the
 * function pointer each was built with. DllGetClassObject finds the factory with
 * class_factory_for, and the client then calls CreateInstance on it.
 */
#include "class_factory.h"

#include "belmar_2/identifiers.h"
#include "call_guard.h"
#include "module_lock.h"
#include "soft_enc_21_object.h"
#include "soft_enc_2_object.h"

namespace belmar_2 {

com::HRESULT ClassFactory::QueryInterface(com::REFIID riid, void** object) {
  if (object == nullptr) return com::E_POINTER;
  if (riid == com::IID_IUnknown || riid == com::IID_IClassFactory) {
    *object = static_cast<com::IClassFactory*>(this);
    // No reference is counted: the factories are static, and their AddRef and Release return fixed
    // values.
    return com::S_OK;
  }
  *object = nullptr;
  return com::E_NOINTERFACE;
}

com::HRESULT ClassFactory::CreateInstance(com::IUnknown* outer, com::REFIID riid, void** object) {
  if (object == nullptr) return com::E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return com::CLASS_E_NOAGGREGATION;
  // Creation allocates with new, so guarded turns a bad_alloc into E_OUTOFMEMORY here.
  return guarded([&] { return create_(riid, object); });
}

com::HRESULT ClassFactory::LockServer(com::BOOL lock) {
  if (lock) {
    lock_module();
  } else {
    unlock_module();
  }
  return com::S_OK;
}

ClassFactory* class_factory_for(com::REFCLSID clsid) {
  static ClassFactory soft_enc_2(&SoftEnc2Object::create);
  static ClassFactory soft_enc_21(&SoftEnc21Object::create);
  if (clsid == CLSID_soft_enc_2) return &soft_enc_2;
  if (clsid == CLSID_soft_enc_21) return &soft_enc_21;
  return nullptr;
}

}  // namespace belmar_2
