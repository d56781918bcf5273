// Conversion of one Invoke argument to the type of its parameter, as automation converts
// variants: numbers of every scalar type (VT_BOOL true is -1), rounded to the nearest
// whole number with ties to the even one, numeric text read, numbers written as text.
#pragma once
#include "com/dispatch_table.h"

namespace com {

// Fills `out` for a parameter of type `type`. A BSTR made by the conversion (from a
// number) is stored in `owned`, which the caller frees after the call. On failure returns
// DISP_E_TYPEMISMATCH (a type or text that is not a number), DISP_E_OVERFLOW (a value out
// of the parameter's range), E_INVALIDARG (a malformed decimal) or E_OUTOFMEMORY.
HRESULT coerce_argument(const VARIANT& in, ParamType type, Argument& out, BSTR& owned);

}  // namespace com
