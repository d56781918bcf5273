// Reference counting, interface lookup and the module lock, shared by both classes.
#pragma once
#include <atomic>

#include "com/dispatch_table.h"
#include "module_lock.h"

namespace belmar_2 {

template <class Derived, class Interface>
class ServerObject : public com::DispatchImpl<Interface> {
 public:
  com::HRESULT QueryInterface(com::REFIID riid, void** object) override {
    if (object == nullptr) return com::E_POINTER;
    if (riid == com::IID_IUnknown || riid == com::IID_IDispatch || riid == iid_) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  com::ULONG AddRef() override { return ++references_; }
  com::ULONG Release() override {
    const com::ULONG left = --references_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  // A new object handed out through `riid` (the creator's reference is dropped).
  static com::HRESULT create(com::REFIID riid, void** object) {
    auto* created = new Derived();
    const com::HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
  }

 protected:
  ServerObject(const com::DispatchTable& table, const com::IID& iid)
      : com::DispatchImpl<Interface>(table), iid_(iid) {
    lock_module();
  }
  ~ServerObject() { unlock_module(); }

 private:
  const com::IID& iid_;
  std::atomic<com::ULONG> references_{1};
};

}  // namespace belmar_2
