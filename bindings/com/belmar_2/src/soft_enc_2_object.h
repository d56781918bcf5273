// The soft_enc_2 class.
#pragma once
#include "belmar_2/identifiers.h"
#include "belmar_2/interfaces.h"
#include "key_file_writers.h"
#include "server_object.h"
#include "soft_enc_2_members.h"

namespace belmar_2 {

// Joins two helpers behind one interface: members_ answers the properties and Enc_UseCode, and
// writers_ does the work of Enc_UseCode_2 and Enc_UseCode_3.
class SoftEnc2Object final : public ServerObject<SoftEnc2Object, Isoft_enc_2> {
 public:
  // Hands both helpers references to the module's state and services, which must therefore outlive
  // the object.
  SoftEnc2Object();

  HRESULT get_ID(LONG* pVal) override;
  HRESULT get_Version(SHORT* pVal) override;
  HRESULT get_H_DecData(LONG* pVal) override;
  HRESULT get_H_DecData_1(LONG* pVal) override;
  HRESULT get_L_DecData(LONG* pVal) override;
  HRESULT get_L_DecData_1(LONG* pVal) override;
  HRESULT Enc_UseCode(BSTR vstr, LONG d_HKey, LONG d_LKey, SHORT* result) override;
  HRESULT Enc_UseCode_2(BSTR vstr, BSTR vfile, BSTR d_HKey, BSTR d_LKey, SHORT* result) override;
  HRESULT Enc_UseCode_3(BSTR vstr, BSTR E_express, BSTR D_express, BSTR vfile, BSTR d_HKey,
                        BSTR d_LKey, SHORT* result) override;

 private:
  SoftEnc2Members members_;
  // Keeps no result for the DecData getters, which read through members_.
  KeyFileWriters writers_;
};

}  // namespace belmar_2
