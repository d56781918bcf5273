// BSTR: UTF-16 text preceded by its length in bytes (4 bytes, just before the first
// character) and followed by a zero character. A null BSTR is the empty string.
#pragma once
#include <string>
#include <string_view>

#include "com/types.h"

namespace com {

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// Copies a zero-terminated text; null for a null text or when memory runs out.
BSTR SysAllocString(LPCOLESTR text);
// length characters from text, or zeros when text is null; null when memory runs out.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR bstr);  // null is allowed
UINT SysStringLen(BSTR bstr);   // characters; 0 for null
UINT SysStringByteLen(BSTR bstr);

// Owns one BSTR, for the callers that receive one.
class UniqueBstr {
 public:
  UniqueBstr() = default;
  explicit UniqueBstr(std::u16string_view text);  // a copy of the text
  // Takes over a BSTR that the caller owns.
  static UniqueBstr adopt(BSTR bstr) {
    UniqueBstr owner;
    owner.bstr_ = bstr;
    return owner;
  }
  ~UniqueBstr() { SysFreeString(bstr_); }
  UniqueBstr(UniqueBstr&& other) noexcept : bstr_(other.release()) {}
  UniqueBstr& operator=(UniqueBstr&& other) noexcept;
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;

  BSTR get() const { return bstr_; }
  BSTR* out();  // frees the held string and returns the slot to fill
  BSTR release();
  std::u16string_view view() const { return {bstr_ ? bstr_ : u"", SysStringLen(bstr_)}; }

 private:
  BSTR bstr_ = nullptr;
};

}  // namespace com
