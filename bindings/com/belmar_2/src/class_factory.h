// The class objects of both classes; they live as long as the library.
#pragma once
#include "com/class_factory.h"

namespace belmar_2 {

class ClassFactory final : public com::IClassFactory {
 public:
  using CreateFunction = com::HRESULT (*)(com::REFIID riid, void** object);
  explicit constexpr ClassFactory(CreateFunction create) : create_(create) {}

  com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
  com::ULONG AddRef() override { return 2; }
  com::ULONG Release() override { return 1; }
  com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** object) override;
  com::HRESULT LockServer(com::BOOL lock) override;

 private:
  CreateFunction create_;
};

// The class object for a class identifier, or null for a class this library does not have.
ClassFactory* class_factory_for(com::REFCLSID clsid);

}  // namespace belmar_2
