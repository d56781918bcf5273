// What the client tests share: interface pointers, a scratch registry store, server
// libraries loaded directly (as a registration tool loads them) and late-bound calls.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "com/activation.h"
#include "com/dispatch.h"
#include "testsupport/scratch_dir.h"

namespace client {

using namespace com;

// An interface pointer released at the end of its scope.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }
  void reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// The registry store of one test.
class ScratchRegistry {
 public:
  const testsupport::ScratchDir& dir() const { return dir_; }

 private:
  testsupport::ScratchDir dir_;
  testsupport::ScopedEnv env_{"QORV_REGISTRY_DIR", dir_.path()};
};

class ServerLibrary {
 public:
  explicit ServerLibrary(const std::string& path);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  HRESULT register_server() const;
  HRESULT unregister_server() const;
  HRESULT can_unload_now() const;
  HRESULT get_class_object(REFCLSID clsid, REFIID riid, void** object) const;

 private:
  void* symbol(const char* name) const;
  void* handle_ = nullptr;
};

// Full path of a file, with links resolved.
std::string real_path(const std::string& path);

// A call by name through GetIDsOfNames and Invoke; `args` in declaration order.
HRESULT invoke(IDispatch* object, const char16_t* name, WORD flags, std::vector<VARIANT> args,
               VARIANT* result);
HRESULT call_method(IDispatch* object, const char16_t* name, std::vector<VARIANT> args,
                    VARIANT* result);
HRESULT get_property(IDispatch* object, const char16_t* name, VARIANT* result);
// A method call with every argument named: each parameter's name with its value, in any order.
HRESULT call_with_names(IDispatch* object, const char16_t* name,
                        std::vector<std::pair<const char16_t*, VARIANT>> args, VARIANT* result);

VARIANT bstr_arg(BSTR b);
VARIANT i2_arg(SHORT v);
VARIANT i4_arg(LONG v);
VARIANT int_arg(INT v);
VARIANT r8_arg(double v);
VARIANT bool_arg(VARIANT_BOOL v);

}  // namespace client
