// Conversion of one Invoke argument to the type of its parameter.
#pragma once
#include "com/dispatch_table.h"

namespace com {

// Fills `out` for a parameter of type `type`. A BSTR made by the conversion (from a
// number) is stored in `owned`, which the caller frees after the call. On failure returns
// DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW or E_OUTOFMEMORY.
HRESULT coerce_argument(const VARIANT& in, ParamType type, Argument& out, BSTR& owned);

}  // namespace com
