#include "client_test_support.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace client {

ServerLibrary::ServerLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

ServerLibrary::~ServerLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* ServerLibrary::symbol(const char* name) const {
  return handle_ == nullptr ? nullptr : dlsym(handle_, name);
}

HRESULT ServerLibrary::register_server() const {
  auto f = reinterpret_cast<DllRegisterServerFunction>(symbol("DllRegisterServer"));
  return f != nullptr ? f() : E_FAIL;
}

HRESULT ServerLibrary::unregister_server() const {
  auto f = reinterpret_cast<DllUnregisterServerFunction>(symbol("DllUnregisterServer"));
  return f != nullptr ? f() : E_FAIL;
}

HRESULT ServerLibrary::can_unload_now() const {
  auto f = reinterpret_cast<DllCanUnloadNowFunction>(symbol("DllCanUnloadNow"));
  return f != nullptr ? f() : E_FAIL;
}

HRESULT ServerLibrary::get_class_object(REFCLSID clsid, REFIID riid, void** object) const {
  auto f = reinterpret_cast<DllGetClassObjectFunction>(symbol("DllGetClassObject"));
  return f != nullptr ? f(clsid, riid, object) : E_FAIL;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

HRESULT invoke(IDispatch* object, const char16_t* name, WORD flags, std::vector<VARIANT> args,
               VARIANT* result) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID dispid = 0;
  if (const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid); FAILED(hr)) {
    return hr;
  }
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VariantInit(result);
  UINT arg_err = 0;
  return object->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, &arg_err);
}

HRESULT call_method(IDispatch* object, const char16_t* name, std::vector<VARIANT> args,
                    VARIANT* result) {
  return invoke(object, name, DISPATCH_METHOD, std::move(args), result);
}

HRESULT get_property(IDispatch* object, const char16_t* name, VARIANT* result) {
  return invoke(object, name, DISPATCH_PROPERTYGET, {}, result);
}

VARIANT bstr_arg(BSTR b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = b;
  return v;
}

VARIANT i2_arg(SHORT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

VARIANT i4_arg(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT int_arg(INT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_INT;
  v.intVal = value;
  return v;
}

}  // namespace client
