/*
 * Converts one automation argument in two steps, so that source types and parameter types need no
 * table of pairs. read_value first reduces the variant, by value or by reference, to an empty,
 * exact, floating or text Value; to_integer or to_bstr then produces what the parameter wants. An
 * argument that already is a reference to a 16-bit integer skips both steps. Text is borrowed from
 * the variant, which must therefore outlive the converted argument.
 */
#include "argument_coercion.h"

#include <limits>
#include <string>

#include "number_conversion.h"

namespace com {
namespace {

// An argument's value before it is converted.
struct Value {
  // Selects which of the fields below is meaningful. Integers, booleans, currency and decimals
  // share Exact, so they are never rounded through a double.
  enum class Kind { Empty, Exact, Real, Text } kind = Kind::Empty;
  ScaledNumber exact;
  double real = 0;
  int real_digits = 0;  // significant digits of its type as text
  BSTR text = nullptr;
};

HRESULT exact(Value& out, ScaledNumber number) {
  out.kind = Value::Kind::Exact;
  out.exact = number;
  return S_OK;
}

HRESULT real(Value& out, double number, int digits) {
  out.kind = Value::Kind::Real;
  out.real = number;
  out.real_digits = digits;
  return S_OK;
}

HRESULT decimal(Value& out, const DECIMAL& d) {
  // The scale limit also keeps 10^scale, computed later, well inside 128 bits.
  if (d.scale > 28 || (d.sign != 0 && d.sign != DECIMAL_NEG)) return E_INVALIDARG;
  ScaledNumber number;
  // Hi32 supplies bits 64 to 95: with Hi32 = 1 and Lo64 = 0 the magnitude is 2^64.
  number.magnitude = (Uint128{d.Hi32} << 64) | d.Lo64;
  number.negative = d.sign == DECIMAL_NEG;
  number.scale = d.scale;
  return exact(out, number);
}

HRESULT read_value(const VARIANT& in, Value& out, bool allow_variant_ref = true) {
  const bool by_ref = (in.vt & VT_BYREF) != 0;
  const VARTYPE base = in.vt & ~VT_BYREF;
  // The pointers share storage in the union, so testing `byref` covers whichever one the type
  // selects.
  if (by_ref && in.byref == nullptr) return DISP_E_TYPEMISMATCH;
  // The value held, or the one pointed to.
  const auto held = [by_ref](const auto& value, const auto* pointer) {
    // The pointer is followed only for a reference; for a plain value its bits are part of that
    // value and no address.
    return by_ref ? *pointer : value;
  };
  switch (base) {
    case VT_EMPTY:
      if (by_ref) return DISP_E_TYPEMISMATCH;
      out.kind = Value::Kind::Empty;
      return S_OK;
    case VT_I1:
      // Whether plain char is signed depends on the platform; the cast makes the byte 0xFF read as
      // -1 everywhere.
      return exact(out, scaled(static_cast<signed char>(held(in.cVal, in.pcVal))));
    case VT_UI1:
      return exact(out, scaled(held(in.bVal, in.pbVal)));
    case VT_I2:
      return exact(out, scaled(held(in.iVal, in.piVal)));
    case VT_UI2:
      return exact(out, scaled(held(in.uiVal, in.puiVal)));
    case VT_I4:
      return exact(out, scaled(held(in.lVal, in.plVal)));
    case VT_UI4:
      return exact(out, scaled(held(in.ulVal, in.pulVal)));
    case VT_INT:
      return exact(out, scaled(held(in.intVal, in.pintVal)));
    case VT_UINT:
      return exact(out, scaled(held(in.uintVal, in.puintVal)));
    case VT_I8:
      return exact(out, scaled(held(in.llVal, in.pllVal)));
    case VT_UI8:
      return exact(out, scaled(held(in.ullVal, in.pullVal)));
    case VT_BOOL:
      return exact(out, scaled(held(in.boolVal, in.pboolVal)));
    case VT_CY:
      // A currency of 15000 becomes magnitude 15000 with scale 4, that is 1.5.
      return exact(out, scaled(held(in.cyVal, in.pcyVal).int64, 4));
    case VT_DECIMAL:
      return decimal(out, held(in.decVal, in.pdecVal));
    // Seven digits here and fifteen for a double hide binary noise in text: a float 0.1 is written
    // 0.1, not 0.100000001.
    case VT_R4:
      return real(out, held(in.fltVal, in.pfltVal), 7);
    case VT_R8:
      return real(out, held(in.dblVal, in.pdblVal), 15);
    case VT_BSTR:
      out.kind = Value::Kind::Text;
      out.text = held(in.bstrVal, in.pbstrVal);
      return S_OK;
    case VT_VARIANT:
      if (!by_ref || !allow_variant_ref) return DISP_E_TYPEMISMATCH;
      // The flag is now false, so a variant that refers to yet another variant is refused and the
      // recursion ends after one level.
      return read_value(*in.pvarVal, out, false);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// Widens every kind to 128 bits and checks the range once, after rounding. For a 16-bit target,
// 32767.4 gives 32767, while 32767.5 rounds to 32768 and overflows.
template <class T>
HRESULT to_integer(const Value& v, T& out) {
  Int128 value = 0;
  switch (v.kind) {
    case Value::Kind::Empty:
      // An empty variant counts as 0, unlike an empty or null string, which holds no digits and is
      // a type mismatch.
      break;
    case Value::Kind::Exact:
      value = round_to_integer(v.exact);
      break;
    case Value::Kind::Real: {
      const auto rounded = round_to_integer(v.real);
      if (!rounded) return DISP_E_OVERFLOW;
      value = *rounded;
      break;
    }
    case Value::Kind::Text: {
      const std::u16string_view text(v.text == nullptr ? u"" : v.text, SysStringLen(v.text));
      if (const HRESULT hr = integer_from_text(text, value); FAILED(hr)) return hr;
      break;
    }
  }
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    return DISP_E_OVERFLOW;
  }
  out = static_cast<T>(value);
  return S_OK;
}

// `out` is what the method receives, and `owned` is set only for a string allocated here. Text
// passes through as the caller's own BSTR; putting that in `owned` as well would free it twice.
HRESULT to_bstr(const Value& v, BSTR& out, BSTR& owned) {
  std::u16string text;
  switch (v.kind) {
    case Value::Kind::Empty:
      out = nullptr;
      return S_OK;
    case Value::Kind::Text:
      out = v.text;
      return S_OK;
    case Value::Kind::Exact:
      text = text_from(v.exact);
      break;
    case Value::Kind::Real:
      text = text_from(v.real, v.real_digits);
      break;
  }
  owned = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (owned == nullptr) return E_OUTOFMEMORY;
  out = owned;
  return S_OK;
}

}  // namespace

HRESULT coerce_argument(const VARIANT& in, ParamType type, Argument& out, BSTR& owned) {
  // Needs the exact type, so that what the method writes reaches the caller's variable. Other
  // inputs, including a plain VT_I2, go through the temporary made below.
  if (type == ParamType::I2Ref && in.vt == (VT_I2 | VT_BYREF)) {
    out.i2_ref = in.piVal;  // the caller's own variable, as a pointer parameter expects
    return S_OK;
  }
  Value v;
  if (const HRESULT hr = read_value(in, v); FAILED(hr)) return hr;
  switch (type) {
    case ParamType::I2:
      return to_integer(v, out.i2);
    case ParamType::I4:
      return to_integer(v, out.i4);
    case ParamType::Int:
      return to_integer(v, out.int_value);
    case ParamType::Bstr:
      return to_bstr(v, out.bstr, owned);
    case ParamType::I2Ref: {
      const HRESULT hr = to_integer(v, out.i2);
      // Points into `out` itself, so the Argument must not be moved or copied before the call
      // ends. What the method writes there does not reach the caller's variant.
      if (SUCCEEDED(hr)) out.i2_ref = &out.i2;
      return hr;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace com
