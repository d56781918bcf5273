/*
 * Carries calls from the COM interface to two helpers: SoftEnc2Members for the master key's
 * identity and the single-block encipherment, and KeyFileWriters for Enc_UseCode_2 and
 * Enc_UseCode_3. Dispatch calls come through kTable and end in the same virtual methods as direct
 * calls. Enc_UseCode returns only a code; its ciphertext is fetched afterwards through the four
 * DecData properties.
 */
#include "soft_enc_2_object.h"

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

// Unchecked as well, so kTable must only ever meet objects that implement Isoft_enc_2.
Isoft_enc_2* self(com::IDispatch* object) { return static_cast<Isoft_enc_2*>(object); }

// Key codes are 32-bit numbers here, whereas the two lists below take them as texts.
constexpr Parameter kEncUseCode[] = {
    {u"vstr", ParamType::Bstr}, {u"d_HKey", ParamType::I4}, {u"d_LKey", ParamType::I4}};
constexpr Parameter kEncUseCode2[] = {{u"vstr", ParamType::Bstr},
                                      {u"vfile", ParamType::Bstr},
                                      {u"d_HKey", ParamType::Bstr},
                                      {u"d_LKey", ParamType::Bstr}};
// Six parameters, the longest list here: the dispatcher refuses a member with more than
// DispatchTable::kMaxParams, so that limit must be at least 6.
constexpr Parameter kEncUseCode3[] = {
    {u"vstr", ParamType::Bstr},  {u"E_express", ParamType::Bstr}, {u"D_express", ParamType::Bstr},
    {u"vfile", ParamType::Bstr}, {u"d_HKey", ParamType::Bstr},    {u"d_LKey", ParamType::Bstr}};

// Lookup compares the dispid, not the position, so the order of entries is free but the numbers
// are part of the interface. The numbers left out (3, 4, 10, 11, 13 and 14) find no member.
constexpr DispatchMember kMembers[] = {
    {u"ID", 1, MemberKind::PropertyGet, {}, ResultType::I4,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_ID(&r.i4); }},
    {u"Version", 2, MemberKind::PropertyGet, {}, ResultType::I2,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_Version(&r.i2); }},
    {u"H_DecData", 5, MemberKind::PropertyGet, {}, ResultType::I4,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_H_DecData(&r.i4); }},
    {u"H_DecData_1", 6, MemberKind::PropertyGet, {}, ResultType::I4,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_H_DecData_1(&r.i4); }},
    {u"L_DecData", 7, MemberKind::PropertyGet, {}, ResultType::I4,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_L_DecData(&r.i4); }},
    {u"L_DecData_1", 8, MemberKind::PropertyGet, {}, ResultType::I4,
     [](com::IDispatch* o, Args, ReturnValue& r) { return self(o)->get_L_DecData_1(&r.i4); }},
    {u"Enc_UseCode", 9, MemberKind::Method, kEncUseCode, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->Enc_UseCode(a[0].bstr, a[1].i4, a[2].i4, &r.i2);
     }},
    {u"Enc_UseCode_2", 12, MemberKind::Method, kEncUseCode2, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->Enc_UseCode_2(a[0].bstr, a[1].bstr, a[2].bstr, a[3].bstr, &r.i2);
     }},
    {u"Enc_UseCode_3", 15, MemberKind::Method, kEncUseCode3, ResultType::I2,
     [](com::IDispatch* o, Args a, ReturnValue& r) {
       return self(o)->Enc_UseCode_3(a[0].bstr, a[1].bstr, a[2].bstr, a[3].bstr, a[4].bstr,
                                     a[5].bstr, &r.i2);
     }},
};

constexpr com::DispatchTable kTable(kMembers);

using com::ansi_from_bstr;

}  // namespace

// Both helpers are built from the same two accessors, which gives them the state and services that
// module_state() and module_services() hand out.
SoftEnc2Object::SoftEnc2Object()
    : ServerObject(kTable, IID_Isoft_enc_2),
      members_(module_state(), module_services()),
      writers_(module_state(), module_services()) {}

// A failed query still returns S_OK, with the error code in place of the identifier.
HRESULT SoftEnc2Object::get_ID(LONG* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.id();
    return com::S_OK;
  });
}

// Only 16 bits come back: a version of 65537 reads as 1.
HRESULT SoftEnc2Object::get_Version(SHORT* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.version();
    return com::S_OK;
  });
}

// Each of the four DecData getters takes its own locked copy and keeps one word of it. The lock is
// released in between, so a caller should read all four before the next Enc_UseCode, or the words
// may come from different blocks.
HRESULT SoftEnc2Object::get_H_DecData(LONG* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.dec_data().h;
    return com::S_OK;
  });
}

// Bytes 4 to 7 of the enciphered block, the second word of its first half.
HRESULT SoftEnc2Object::get_H_DecData_1(LONG* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.dec_data().h_1;
    return com::S_OK;
  });
}

// Bytes 8 to 11; they change only when both halves were enciphered.
HRESULT SoftEnc2Object::get_L_DecData(LONG* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.dec_data().l;
    return com::S_OK;
  });
}

HRESULT SoftEnc2Object::get_L_DecData_1(LONG* pVal) {
  if (pVal == nullptr) return com::E_POINTER;
  return guarded([&] {
    *pVal = members_.dec_data().l_1;
    return com::S_OK;
  });
}

// The signed key codes are reinterpreted bit for bit further down, so -1 stands for 0xFFFFFFFF.
HRESULT SoftEnc2Object::Enc_UseCode(BSTR vstr, LONG d_HKey, LONG d_LKey, SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = members_.enc_use_code(ansi_from_bstr(vstr), d_HKey, d_LKey);
    return com::S_OK;
  });
}

// The key codes go on as texts, and the code returned by write_9q is stored in result alongside
// S_OK.
HRESULT SoftEnc2Object::Enc_UseCode_2(BSTR vstr, BSTR vfile, BSTR d_HKey, BSTR d_LKey,
                                      SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = writers_.write_9q(ansi_from_bstr(vstr), ansi_from_bstr(vfile),
                                ansi_from_bstr(d_HKey), ansi_from_bstr(d_LKey));
    return com::S_OK;
  });
}

// The six texts are all of one type, so the compiler would not notice a swap: their order must
// match write_9t.
HRESULT SoftEnc2Object::Enc_UseCode_3(BSTR vstr, BSTR E_express, BSTR D_express, BSTR vfile,
                                      BSTR d_HKey, BSTR d_LKey, SHORT* result) {
  if (result == nullptr) return com::E_POINTER;
  return guarded([&] {
    *result = writers_.write_9t(ansi_from_bstr(vstr), ansi_from_bstr(E_express),
                                ansi_from_bstr(D_express), ansi_from_bstr(vfile),
                                ansi_from_bstr(d_HKey), ansi_from_bstr(d_LKey));
    return com::S_OK;
  });
}

}  // namespace belmar_2
