/*
 * Carries calls from the COM interface to SoftEnc21Members. A caller either uses the virtual
 * methods directly or goes through kTable, whose lambdas unpack the arguments and call those same
 * methods. Each method checks its output pointer, then converts the texts and runs the member
 * inside guarded.
 */
#include "soft_enc_21_object.h"

#include "call_guard.h"
#include "com/bstr_text.h"

namespace belmar_2 {
namespace {

using com::Argument;
using com::DispatchMember;
using com::MemberKind;
using com::Parameter;
using com::ParamType;
using com::ResultType;
using com::ReturnValue;
using Args = std::span<const Argument>;

// The cast is unchecked: the table must be given only objects that implement Isoft_enc_21.
Isoft_enc_21* self(com::IDispatch* object) { return static_cast<Isoft_enc_21*>(object); }

// The position in a parameter list is the index that the lambdas use in a[], so the two must
// change together.
constexpr Parameter kText[] = {{u"vstr", ParamType::Bstr}};
constexpr Parameter kPosition[] = {{u"pos", ParamType::Int}};
constexpr Parameter kEncUseCode2[] = {{u"vstr", ParamType::Bstr},
                                      {u"d_HKey", ParamType::Bstr},
                                      {u"d_LKey", ParamType::Bstr},
                                      {u"len", ParamType::Int}};
constexpr Parameter kErrorNum[] = {{u"ErrorNum", ParamType::I2Ref}};

// The declared types select the fields: ParamType::Int fills int_value, and ResultType::I2 makes
// the dispatcher read r.i2. A lambda that touches another field would pass on a value nobody set.
constexpr DispatchMember kMembers[] = {
    {u"mycount", 1, MemberKind::Method, kText, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) { return self(o)->mycount(a[0].bstr, &r.i2); }},
    {u"GetData", 2, MemberKind::Method, kPosition, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->GetData(a[0].int_value, &r.i2);
     }},
    {u"Enc_UseCode_2", 3, MemberKind::Method, kEncUseCode2, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->Enc_UseCode_2(a[0].bstr, a[1].bstr, a[2].bstr, a[3].int_value, &r.i2);
     }},
    {u"ErrorLine", 4, MemberKind::PropertyGet, {}, ResultType::I2,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_ErrorLine(&r.i2); }},
    {u"CheckExpress", 5, MemberKind::Method, kText, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->CheckExpress(a[0].bstr, &r.i2);
     }},
    {u"GetErrorMessage", 6, MemberKind::Method, kErrorNum, ResultType::Bstr,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       // The pointer leads to the caller's own variable or to a converted copy held by the
       // dispatcher for the length of the call.
       return self(o)->GetErrorMessage(a[0].i2_ref, &r.bstr);
     }},
};

constexpr com::DispatchTable kTable(kMembers);

using com::ansi_from_bstr;

}  // namespace

SoftEnc21Object::SoftEnc21Object()
    : ServerObject(kTable, IID_Isoft_enc_21), members_(module_state(), module_services()) {}

// The member's own codes, such as kEmptyArgument, go out through result together with S_OK, so
// callers must look at both values. Converting the text can throw, which is why it happens inside
// the guarded lambda.
HRESULT SoftEnc21Object::mycount(BSTR vstr, SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = members_.mycount(ansi_from_bstr(vstr));
    return com::S_OK;
  });
}

// A position outside the buffer is still S_OK; the refusal is the value in result.
HRESULT SoftEnc21Object::GetData(INT pos, SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = members_.get_data(pos);
    return com::S_OK;
  });
}

HRESULT SoftEnc21Object::Enc_UseCode_2(BSTR vstr, BSTR d_HKey, BSTR d_LKey, INT len,
                                       SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = members_.enc_use_code_2(ansi_from_bstr(vstr), ansi_from_bstr(d_HKey),
                                      ansi_from_bstr(d_LKey), len);
    return com::S_OK;
  });
}

HRESULT SoftEnc21Object::get_ErrorLine(SHORT* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.error_line();
    return com::S_OK;
  });
}

HRESULT SoftEnc21Object::CheckExpress(BSTR vstr, SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = members_.check_express(ansi_from_bstr(vstr));
    return com::S_OK;
  });
}

HRESULT SoftEnc21Object::GetErrorMessage(SHORT* ErrorNum, BSTR* result) {
  if (result == nullptr) return com::E_POINTER;
  *result = nullptr;
  // The output is cleared before this check, so a caller who frees it after a failure finds null.
  if (ErrorNum == nullptr) return com::E_POINTER;
  return guarded([&] {
    // On success the new BSTR belongs to the caller. A null here is reported as lack of memory,
    // with the output left null.
    BSTR message = com::bstr_from_ansi(members_.error_message(*ErrorNum));
    if (message == nullptr) return com::E_OUTOFMEMORY;
    *result = message;
    return com::S_OK;
  });
}

}  // namespace belmar_2
