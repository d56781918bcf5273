/*
 * Implements name lookup and late-bound calls for dispatch interfaces from a table of members. A
 * client turns names into identifiers with get_ids_of_names, then passes them to invoke, which
 * checks the request, matches arguments to parameters, converts them and calls the member's
 * function. The result moves into the caller's variant, while strings made during conversion are
 * freed once the call is over.
 */
#include "com/dispatch_table.h"

#include <array>

#include "argument_coercion.h"

namespace com {
namespace {

// Folds ASCII letters only, so names that differ in the case of other letters stay distinct and
// the locale has no influence.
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
    for (BSTR b : strings_) SysFreeString(b);
  }
  BSTR& slot(std::size_t i) { return strings_[i]; }

 private:
  // Starts out all null, so slots that no conversion filled are harmless to free.
  std::array<BSTR, DispatchTable::kMaxParams> strings_{};
};

void store_result(const DispatchMember& member, ReturnValue& value, VARIANT* result) {
  if (result == nullptr) {
    // Nobody else will own a returned string when the caller wants no result.
    SysFreeString(value.bstr);
    return;
  }
  // The result is treated as uninitialised memory: what it held before is overwritten, not freed.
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
      // Ownership passes to the caller, who frees the string by clearing the variant.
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

// A parameter's identifier is its position in the member's list; invoke_member relies on this when
// it uses the identifier of a named argument as an index.
DISPID DispatchTable::find_parameter(const DispatchMember& member, std::u16string_view name) {
  for (std::size_t i = 0; i < member.params.size(); ++i) {
    if (same_name(member.params[i].name, name)) return static_cast<DISPID>(i);
  }
  return DISPID_UNKNOWN;
}

// The first name is the member and the rest are its parameters. An unknown name does not stop the
// loop: all `count` identifiers are filled in, and the result code tells that at least one is
// DISPID_UNKNOWN.
HRESULT DispatchTable::get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count,
                                        DISPID* dispids) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (names == nullptr || dispids == nullptr) return E_POINTER;
  const DispatchMember* member = names[0] == nullptr ? nullptr : find(names[0]);
  dispids[0] = member != nullptr ? member->dispid : DISPID_UNKNOWN;
  bool all_known = member != nullptr;
  for (UINT i = 1; i < count; ++i) {
    dispids[i] = (member != nullptr && names[i] != nullptr) ? find_parameter(*member, names[i])
                                                            : DISPID_UNKNOWN;
    if (dispids[i] == DISPID_UNKNOWN) all_known = false;
  }
  return all_known ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchTable::invoke(IDispatch* object, DISPID dispid, REFIID riid, WORD flags,
                              DISPPARAMS* params, VARIANT* result, UINT* arg_err) const {
  // Called through the vtable, possibly from another library: nothing may escape.
  try {
    return invoke_member(object, dispid, riid, flags, params, result, arg_err);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT DispatchTable::invoke_member(IDispatch* object, DISPID dispid, REFIID riid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, UINT* arg_err) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  const DispatchMember* member = find(dispid);
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  // A caller may set both the method and the property-get bit, so the test is for the wanted bit
  // and not for equality.
  const WORD wanted = member->kind == MemberKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
  if ((flags & wanted) == 0) return DISP_E_MEMBERNOTFOUND;
  if (params == nullptr) return E_INVALIDARG;
  if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;
  if (params->cNamedArgs != 0 && params->rgdispidNamedArgs == nullptr) return E_INVALIDARG;
  const std::size_t n = member->params.size();
  if (n > kMaxParams) return E_UNEXPECTED;
  // There are no optional parameters: named and positional arguments together must number exactly
  // `n`.
  if (params->cArgs != n) return DISP_E_BADPARAMCOUNT;
  if (n > 0 && params->rgvarg == nullptr) return E_INVALIDARG;

  std::array<std::size_t, kMaxParams> slot{};  // each parameter's argument in rgvarg
  std::array<bool, kMaxParams> given{};
  // Cannot wrap below zero, as cNamedArgs is at most cArgs, which equals `n` here. With three
  // parameters and one named argument, two are positional: parameter 0 takes rgvarg[2], parameter
  // 1 takes rgvarg[1], and the named one in rgvarg[0] has to be parameter 2.
  const std::size_t positional = n - params->cNamedArgs;
  for (std::size_t i = 0; i < positional; ++i) {
    slot[i] = n - 1 - i;  // COM passes the last argument first
    given[i] = true;
  }
  for (std::size_t k = 0; k < params->cNamedArgs; ++k) {
    const DISPID parameter = params->rgdispidNamedArgs[k];
    // Refuses an identifier out of range and a parameter that already has an argument. As there
    // are exactly `n` arguments and no duplicates, every parameter is filled once this loop ends.
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= n ||
        given[static_cast<std::size_t>(parameter)]) {
      // Named arguments come first in rgvarg, so `k` is also the position there.
      if (arg_err != nullptr) *arg_err = static_cast<UINT>(k);
      return DISP_E_PARAMNOTFOUND;
    }
    slot[static_cast<std::size_t>(parameter)] = k;
    given[static_cast<std::size_t>(parameter)] = true;
  }

  std::array<Argument, kMaxParams> args{};
  // Must live until after the call, since the converted arguments point to these strings; its
  // destructor also covers the early returns.
  OwnedStrings owned;
  for (std::size_t i = 0; i < n; ++i) {
    // All arguments are converted before the member is called, so a conversion error means that
    // the method has not run.
    const HRESULT hr =
        coerce_argument(params->rgvarg[slot[i]], member->params[i].type, args[i], owned.slot(i));
    if (FAILED(hr)) {
      // Reports the position in rgvarg, not the parameter number: with three positional arguments,
      // a bad first parameter gives 2.
      if (arg_err != nullptr) *arg_err = static_cast<UINT>(slot[i]);
      return hr;
    }
  }
  ReturnValue value;
  const HRESULT hr = member->call(object, std::span<const Argument>(args.data(), n), value);
  if (FAILED(hr)) {
    // The caller's variant is left untouched on failure, so a string the method had already
    // returned is freed here.
    SysFreeString(value.bstr);
    return hr;
  }
  store_result(*member, value, result);
  return hr;
}

}  // namespace com
