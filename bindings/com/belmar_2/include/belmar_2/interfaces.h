// The dual interfaces of belmar_2's two classes, members in vtable order after IDispatch.
// Every member returns S_OK (E_POINTER for a null pointer argument); the outcome is the
// [out, retval] value. Besides the master key's own codes (-92 to -95), the master-key
// members give -160 when NT_KEYLINK cannot be loaded from belmar_2's folder or lacks an
// entry, and -161 when the master-key lock cannot be opened (nothing is sent then).
#pragma once
#include "com/bstr.h"
#include "com/dispatch.h"

namespace belmar_2 {

using com::BSTR;
using com::HRESULT;
using com::INT;
using com::LONG;
using com::SHORT;

class Isoft_enc_2 : public com::IDispatch {
 public:
  virtual HRESULT get_ID(LONG* pVal) = 0;           // dispid 1
  virtual HRESULT get_Version(SHORT* pVal) = 0;     // dispid 2
  virtual HRESULT get_H_DecData(LONG* pVal) = 0;    // dispid 5
  virtual HRESULT get_H_DecData_1(LONG* pVal) = 0;  // dispid 6
  virtual HRESULT get_L_DecData(LONG* pVal) = 0;    // dispid 7
  virtual HRESULT get_L_DecData_1(LONG* pVal) = 0;  // dispid 8
  virtual HRESULT Enc_UseCode(BSTR vstr, LONG d_HKey, LONG d_LKey,
                              SHORT* result) = 0;  // dispid 9
  virtual HRESULT Enc_UseCode_2(BSTR vstr, BSTR vfile, BSTR d_HKey, BSTR d_LKey,
                                SHORT* result) = 0;  // dispid 12
  virtual HRESULT Enc_UseCode_3(BSTR vstr, BSTR E_express, BSTR D_express, BSTR vfile, BSTR d_HKey,
                                BSTR d_LKey, SHORT* result) = 0;  // dispid 15

 protected:
  ~Isoft_enc_2() = default;
};

class Isoft_enc_21 : public com::IDispatch {
 public:
  virtual HRESULT mycount(BSTR vstr, SHORT* result) = 0;  // dispid 1
  virtual HRESULT GetData(INT pos, SHORT* result) = 0;    // dispid 2
  virtual HRESULT Enc_UseCode_2(BSTR vstr, BSTR d_HKey, BSTR d_LKey, INT len,
                                SHORT* result) = 0;                    // dispid 3
  virtual HRESULT get_ErrorLine(SHORT* pVal) = 0;                      // dispid 4
  virtual HRESULT CheckExpress(BSTR vstr, SHORT* result) = 0;          // dispid 5
  virtual HRESULT GetErrorMessage(SHORT* ErrorNum, BSTR* result) = 0;  // dispid 6

 protected:
  ~Isoft_enc_21() = default;
};

}  // namespace belmar_2
