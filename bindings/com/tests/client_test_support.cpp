/*
 * Loads a server library with dlopen, calls its exported entry points, and makes late-bound calls
 * through IDispatch. Each entry point is looked up by name at the time of the call, and a missing
 * library or export becomes E_FAIL. A late-bound call first turns names into ids with
 * GetIDsOfNames and then passes the arguments to Invoke. The argument makers only fill VARIANTs;
 * the calls do not free what those hold.
 */
#include "client_test_support.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace client {

// RTLD_NOW resolves symbols at load time, so an unresolved one fails here and not in the middle of
// a test. Failure leaves a null handle, which loaded() reports.
ServerLibrary::ServerLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

// Objects from the library must be released before this, because their code may be unmapped.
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

// A path that cannot be resolved, such as one to a missing file, comes back unchanged.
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
  // DISPPARAMS holds positional arguments last first: 1, 2, 3 is sent as 3, 2, 1.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Overwrites the old contents without freeing them, so the caller must clear an owned result
  // before reusing the variable. When the name lookup fails, `result` is not touched at all.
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

HRESULT call_with_names(IDispatch* object, const char16_t* name,
                        std::vector<std::pair<const char16_t*, VARIANT>> args, VARIANT* result) {
  // GetIDsOfNames expects the member's name first and its parameters' names after it.
  std::vector<LPOLESTR> names{const_cast<LPOLESTR>(name)};
  std::vector<VARIANT> values;
  for (const auto& [parameter, value] : args) {
    names.push_back(const_cast<LPOLESTR>(parameter));
    values.push_back(value);
  }
  std::vector<DISPID> ids(names.size());
  const HRESULT hr =
      object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), 0, ids.data());
  if (FAILED(hr)) return hr;
  // ids[0] is the member, so the parameter ids start at ids + 1, in step with `values`. No
  // reversal is needed, as each value is matched by its id.
  DISPPARAMS params{values.data(), ids.data() + 1, static_cast<UINT>(values.size()),
                    static_cast<UINT>(values.size())};
  VariantInit(result);
  UINT arg_err = 0;
  return object->Invoke(ids[0], IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, &arg_err);
}

namespace {

// A variant of type vt whose value `set` writes.
template <class Set>
VARIANT variant_of(VARTYPE vt, Set set) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  set(v);
  return v;
}

}  // namespace

// The VARIANT borrows the BSTR: the caller still owns it and must keep it alive during the call.
VARIANT bstr_arg(BSTR b) { return variant_of(VT_BSTR, [b](VARIANT& v) { v.bstrVal = b; }); }
VARIANT i2_arg(SHORT value) { return variant_of(VT_I2, [value](VARIANT& v) { v.iVal = value; }); }
VARIANT i4_arg(LONG value) { return variant_of(VT_I4, [value](VARIANT& v) { v.lVal = value; }); }
VARIANT int_arg(INT value) { return variant_of(VT_INT, [value](VARIANT& v) { v.intVal = value; }); }
VARIANT r8_arg(double value) {
  return variant_of(VT_R8, [value](VARIANT& v) { v.dblVal = value; });
}
VARIANT bool_arg(VARIANT_BOOL value) {
  return variant_of(VT_BOOL, [value](VARIANT& v) { v.boolVal = value; });
}

}  // namespace client
