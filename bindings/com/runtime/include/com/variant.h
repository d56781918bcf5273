// VARIANT with the few types that automation calls here carry, and the argument block of
// IDispatch::Invoke.
#pragma once
#include "com/bstr.h"

namespace com {

using VARTYPE = std::uint16_t;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_VARIANT = 12,
  VT_INT = 22,
  VT_BYREF = 0x4000,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    SHORT iVal;
    LONG lVal;
    INT intVal;
    SCODE scode;
    BSTR bstrVal;
    SHORT* piVal;
    LONG* plVal;
    INT* pintVal;
    BSTR* pbstrVal;
    VARIANT* pvarVal;
    void* byref;
    struct {
      void* pvRecord;
      void* pRecInfo;
    } record;  // keeps the size of the union
  };
};
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* variant);
// Frees what the variant owns (its BSTR) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* variant);

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments, last one first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

}  // namespace com
