/*
 * Resets a VARIANT to zeroed bytes with VT_EMPTY, freeing a BSTR it owns first when it is cleared.
 */
#include "com/variant.h"

#include <cstring>

namespace com {

void VariantInit(VARIANT* variant) {
  if (variant == nullptr) return;
  std::memset(variant, 0, sizeof *variant);
  variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
  VariantInit(variant);
  return S_OK;
}

}  // namespace com
