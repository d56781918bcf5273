/*
 * Finds members by name or dispid and calls them from the argument block of IDispatch::Invoke.
 * invoke wraps invoke_member, which checks the request, converts the arguments in parameter order,
 * runs the member's function and moves its value into the caller's VARIANT. Strings made on the
 * way are freed when it leaves, by return or by exception.
 */
#include "com/dispatch_table.h"

#include <array>

#include "argument_coercion.h"

namespace com {
namespace {

// Folds ASCII letters only; other characters must match exactly.
char16_t fold_case(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

// Frees the BSTRs that argument conversion made, when the call is over.
class OwnedStrings {
 public:
  ~OwnedStrings() {
    // Unused slots are null, which SysFreeString accepts.
    for (BSTR b : strings_) SysFreeString(b);
  }
  BSTR& slot(std::size_t i) { return strings_[i]; }

 private:
  std::array<BSTR, DispatchTable::kMaxParams> strings_{};
};

// Takes over value.bstr: it is freed when the caller wants no result, otherwise handed to the
// VARIANT. It must be null for integer members, as the first branch frees it whatever the type.
void store_result(const DispatchMember& member, ReturnValue& value, VARIANT* result) {
  if (result == nullptr) {
    SysFreeString(value.bstr);
    return;
  }
  VariantInit(result);
  switch (member.result) {
    case ResultType::I2:
      result->vt = VT_I2;
      result->iVal = value.i2;
      break;
    case ResultType::I4:
      result->vt = VT_I4;
      result->lVal = value.i4;
      break;
    case ResultType::Bstr:
      result->vt = VT_BSTR;
      result->bstrVal = value.bstr;
      break;
  }
}

}  // namespace

const DispatchMember* DispatchTable::find(DISPID dispid) const {
  for (const DispatchMember& m : members_) {
    if (m.dispid == dispid) return &m;
  }
  return nullptr;
}

const DispatchMember* DispatchTable::find(std::u16string_view name) const {
  for (const DispatchMember& m : members_) {
    if (same_name(m.name, name)) return &m;
  }
  return nullptr;
}

// Only the first name can be a member; parameter names are not resolved. Asking for "GetData" and
// "pos" yields 2 and DISPID_UNKNOWN, and the call as a whole fails with DISP_E_UNKNOWNNAME.
HRESULT DispatchTable::get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count,
                                        DISPID* dispids) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (names == nullptr || dispids == nullptr) return E_POINTER;
  const DispatchMember* member = names[0] == nullptr ? nullptr : find(names[0]);
  dispids[0] = member != nullptr ? member->dispid : DISPID_UNKNOWN;
  for (UINT i = 1; i < count; ++i) dispids[i] = DISPID_UNKNOWN;
  return (member != nullptr && count == 1) ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchTable::invoke(IDispatch* object, DISPID dispid, REFIID riid, WORD flags,
                              DISPPARAMS* params, VARIANT* result, UINT* arg_err) const {
  // Called through the vtable, possibly from another library: nothing may escape.
  try {
    return invoke_member(object, dispid, riid, flags, params, result, arg_err);
  } catch (...) {
    // Every exception gets this code, whatever its cause.
    return E_OUTOFMEMORY;
  }
}

HRESULT DispatchTable::invoke_member(IDispatch* object, DISPID dispid, REFIID riid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, UINT* arg_err) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  const DispatchMember* member = find(dispid);
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  const WORD wanted = member->kind == MemberKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
  // One matching bit is enough, so a caller may set the method and property-get flags together.
  if ((flags & wanted) == 0) return DISP_E_MEMBERNOTFOUND;
  if (params == nullptr) return E_INVALIDARG;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  const std::size_t n = member->params.size();
  // Keeps the fixed arrays below from being indexed past their end.
  if (n > kMaxParams) return E_UNEXPECTED;
  if (params->cArgs != n) return DISP_E_BADPARAMCOUNT;
  if (n > 0 && params->rgvarg == nullptr) return E_INVALIDARG;

  // Both arrays must outlive the call: an Argument may point into itself, and owned holds strings
  // that the member is reading.
  std::array<Argument, kMaxParams> args{};
  OwnedStrings owned;
  for (std::size_t i = 0; i < n; ++i) {
    // With four arguments, parameter 0 is read from rgvarg[3] and parameter 3 from rgvarg[0].
    const std::size_t position = n - 1 - i;  // COM passes the last argument first
    const HRESULT hr =
        coerce_argument(params->rgvarg[position], member->params[i], args[i], owned.slot(i));
    if (FAILED(hr)) {
      // The index reported is the place in rgvarg, not the parameter number.
      if (arg_err != nullptr) *arg_err = static_cast<UINT>(position);
      return hr;
    }
  }
  ReturnValue value;
  const HRESULT hr = member->call(object, std::span<const Argument>(args.data(), n), value);
  if (FAILED(hr)) {
    // A failing member may already have set a string; it is freed here, and the caller's result
    // stays untouched.
    SysFreeString(value.bstr);
    return hr;
  }
  store_result(*member, value, result);
  return hr;
}

}  // namespace com
