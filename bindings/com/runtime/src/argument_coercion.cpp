/*
 * Converts an argument in two steps: read_scalar reduces the VARIANT to nothing, a number or a
 * text, then to_integer or to_bstr produces the type the parameter wants. A 16-bit variable passed
 * by reference to an I2Ref parameter skips both steps, so that the member gets the caller's own
 * pointer.
 */
#include "argument_coercion.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace com {
namespace {

// An argument's value before it is converted.
struct Scalar {
  enum class Kind { Empty, Number, Text } kind = Kind::Empty;
  std::int64_t number = 0;
  // Borrowed from the VARIANT and not freed here.
  BSTR text = nullptr;
};

// Follows a reference to another VARIANT once only; the inner call forbids a second step, so a
// VARIANT that refers to itself cannot recurse forever.
HRESULT read_scalar(const VARIANT& in, Scalar& out, bool allow_variant_ref = true) {
  const bool by_ref = (in.vt & VT_BYREF) != 0;
  // Splits the tag into flag and type: 0x4003 is VT_I4 by reference.
  const VARTYPE base = in.vt & ~VT_BYREF;
  // Tested before the switch because its by-reference cases read through the pointer.
  if (by_ref && in.byref == nullptr) return DISP_E_TYPEMISMATCH;
  switch (base) {
    case VT_EMPTY:
      if (by_ref) return DISP_E_TYPEMISMATCH;
      out.kind = Scalar::Kind::Empty;
      return S_OK;
    case VT_I2:
      out.kind = Scalar::Kind::Number;
      out.number = by_ref ? *in.piVal : in.iVal;
      return S_OK;
    case VT_I4:
      out.kind = Scalar::Kind::Number;
      out.number = by_ref ? *in.plVal : in.lVal;
      return S_OK;
    case VT_INT:
      out.kind = Scalar::Kind::Number;
      out.number = by_ref ? *in.pintVal : in.intVal;
      return S_OK;
    case VT_BSTR:
      out.kind = Scalar::Kind::Text;
      out.text = by_ref ? *in.pbstrVal : in.bstrVal;
      return S_OK;
    case VT_VARIANT:
      if (!by_ref || !allow_variant_ref) return DISP_E_TYPEMISMATCH;
      return read_scalar(*in.pvarVal, out, false);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// A decimal number with optional blanks around it and an optional sign.
HRESULT parse_number(BSTR text, std::int64_t& value) {
  // A null BSTR has length 0. Null, empty and all-blank texts end as a type mismatch, unlike
  // VT_EMPTY, which converts to 0.
  std::u16string_view t(text == nullptr ? u"" : text, SysStringLen(text));
  while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  std::string ascii;
  for (char16_t c : t) {
    // Refusing anything beyond ASCII lets the cast below keep each character's value.
    if (c > 0x7F) return DISP_E_TYPEMISMATCH;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  // from_chars takes a minus sign but no plus, so the plus is skipped here. Without the second
  // test "+-5" would pass as -5.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return DISP_E_TYPEMISMATCH;
  }
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  // Leftover characters refuse the whole text, as in "12a" or "1.5".
  if (error != std::errc() || end != last) return DISP_E_TYPEMISMATCH;
  return S_OK;
}

template <class T>
HRESULT to_integer(const Scalar& s, T& out) {
  std::int64_t value = 0;
  switch (s.kind) {
    case Scalar::Kind::Empty:
      break;
    case Scalar::Kind::Number:
      value = s.number;
      break;
    case Scalar::Kind::Text:
      if (const HRESULT hr = parse_number(s.text, value); FAILED(hr)) return hr;
      break;
  }
  // Values are held in 64 bits until here, so 40000 for a 16-bit parameter is reported as overflow
  // instead of wrapping to -25536.
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    return DISP_E_OVERFLOW;
  }
  out = static_cast<T>(value);
  return S_OK;
}

// Only a number allocates, and then owned and out are the same string; a text is lent as it is,
// and an empty argument becomes a null BSTR.
HRESULT to_bstr(const Scalar& s, BSTR& out, BSTR& owned) {
  switch (s.kind) {
    case Scalar::Kind::Empty:
      out = nullptr;
      return S_OK;
    case Scalar::Kind::Text:
      out = s.text;
      return S_OK;
    case Scalar::Kind::Number: {
      // The longest 64-bit value takes 20 characters, sign included. to_chars writes no
      // terminator, so the loop stops at result.ptr.
      char digits[24];
      const auto result = std::to_chars(digits, digits + sizeof digits, s.number);
      OLECHAR text[24];
      UINT length = 0;
      for (const char* p = digits; p != result.ptr; ++p) text[length++] = static_cast<OLECHAR>(*p);
      owned = SysAllocStringLen(text, length);
      if (owned == nullptr) return E_OUTOFMEMORY;
      out = owned;
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT coerce_argument(const VARIANT& in, ParamType type, Argument& out, BSTR& owned) {
  if (type == ParamType::I2Ref && in.vt == (VT_I2 | VT_BYREF)) {
    out.i2_ref = in.piVal;  // the caller's own variable, as a pointer parameter expects
    return S_OK;
  }
  Scalar s;
  if (const HRESULT hr = read_scalar(in, s); FAILED(hr)) return hr;
  switch (type) {
    case ParamType::I2:
      return to_integer(s, out.i2);
    case ParamType::I4:
      return to_integer(s, out.i4);
    case ParamType::Int:
      return to_integer(s, out.int_value);
    case ParamType::Bstr:
      return to_bstr(s, out.bstr, owned);
    case ParamType::I2Ref: {
      const HRESULT hr = to_integer(s, out.i2);
      // The pointer leads into out itself, so out must stay where it is until the member has
      // returned.
      if (SUCCEEDED(hr)) out.i2_ref = &out.i2;
      return hr;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace com
