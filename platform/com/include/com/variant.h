// VARIANT with the scalar types that automation calls carry, and the argument block of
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
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_BYREF = 0x4000,
};

using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Currency: the amount times 10000.
struct CY {
  LONGLONG int64;
};

// A 96-bit magnitude divided by 10 to the power scale (0 to 28), with a sign.
struct DECIMAL {
  USHORT wReserved;  // where a VARIANT keeps its type
  BYTE scale;
  BYTE sign;  // 0 or DECIMAL_NEG
  ULONG Hi32;
  ULONGLONG Lo64;
};
constexpr BYTE DECIMAL_NEG = 0x80;

struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        CHAR cVal;
        BYTE bVal;
        SHORT iVal;
        USHORT uiVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        LONGLONG llVal;
        ULONGLONG ullVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        CY cyVal;
        SCODE scode;
        BSTR bstrVal;
        CHAR* pcVal;
        BYTE* pbVal;
        SHORT* piVal;
        USHORT* puiVal;
        LONG* plVal;
        ULONG* pulVal;
        INT* pintVal;
        UINT* puintVal;
        LONGLONG* pllVal;
        ULONGLONG* pullVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        CY* pcyVal;
        DECIMAL* pdecVal;
        BSTR* pbstrVal;
        VARIANT* pvarVal;
        void* byref;
        struct {
          void* pvRecord;
          void* pRecInfo;
        } record;  // keeps the size of the union
      };
    };
    DECIMAL decVal;  // a decimal fills the whole variant but for vt
  };
};
using VARIANTARG = VARIANT;

static_assert(sizeof(DECIMAL) == 16);
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));

void VariantInit(VARIANT* variant);
// Frees what the variant owns (its BSTR) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* variant);

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments: named ones first, then the positional ones, last one first
  DISPID* rgdispidNamedArgs;  // the parameter of each named argument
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
