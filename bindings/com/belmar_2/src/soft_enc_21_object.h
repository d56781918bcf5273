// The soft_enc_21 class.
#pragma once
#include "belmar_2/identifiers.h"
#include "belmar_2/interfaces.h"
#include "server_object.h"
#include "soft_enc_21_members.h"

namespace belmar_2 {

// Serves direct interface calls and dispatch calls with the same overrides. The HRESULT tells
// whether the call could be carried out, while the member's own result or error code travels
// through the last pointer.
class SoftEnc21Object final : public ServerObject<SoftEnc21Object, Isoft_enc_21> {
 public:
  SoftEnc21Object();

  HRESULT mycount(BSTR vstr, SHORT* result) override;
  HRESULT GetData(INT pos, SHORT* result) override;
  HRESULT Enc_UseCode_2(BSTR vstr, BSTR d_HKey, BSTR d_LKey, INT len, SHORT* result) override;
  HRESULT get_ErrorLine(SHORT* pVal) override;
  HRESULT CheckExpress(BSTR vstr, SHORT* result) override;
  HRESULT GetErrorMessage(SHORT* ErrorNum, BSTR* result) override;

 private:
  SoftEnc21Members members_;
};

}  // namespace belmar_2
