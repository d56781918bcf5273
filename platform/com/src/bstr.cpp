/*
 * Allocates, measures and frees strings that carry their byte length in front of the characters,
 * and gives them an owning wrapper. The pointer handed out is to the first character, not to the
 * start of the block, so a string must be freed with SysFreeString and not with free. Null is
 * accepted as a string of length 0.
 */
#include "com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace com {
namespace {

using Prefix = std::uint32_t;  // the byte length before the first character

Prefix* prefix_of(BSTR bstr) {
  return reinterpret_cast<Prefix*>(reinterpret_cast<char*>(bstr) - sizeof(Prefix));
}

}  // namespace

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  // The byte length must fit the prefix.
  constexpr UINT kMaxLength =
      (std::numeric_limits<Prefix>::max() - sizeof(Prefix) - sizeof(OLECHAR)) / sizeof(OLECHAR);
  if (length > kMaxLength) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  // The terminator is allocated but not counted in the prefix: two characters take 4 + 4 + 2 = 10
  // bytes and store the length 4.
  void* block = std::malloc(sizeof(Prefix) + bytes + sizeof(OLECHAR));
  if (block == nullptr) return nullptr;
  *static_cast<Prefix*>(block) = static_cast<Prefix>(bytes);
  BSTR bstr = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(Prefix));
  // With null text the caller gets a zeroed buffer of `length` characters to fill in.
  if (text != nullptr) {
    std::memcpy(bstr, text, bytes);
  } else {
    std::memset(bstr, 0, bytes);
  }
  bstr[length] = u'\0';
  return bstr;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) std::free(prefix_of(bstr));
}

UINT SysStringByteLen(BSTR bstr) { return bstr == nullptr ? 0 : *prefix_of(bstr); }

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

UniqueBstr::UniqueBstr(std::u16string_view text)
    : bstr_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}

UniqueBstr& UniqueBstr::operator=(UniqueBstr&& other) noexcept {
  // Without this test a self-move would free the string and then keep the dangling pointer.
  if (this != &other) {
    SysFreeString(bstr_);
    bstr_ = other.release();
  }
  return *this;
}

// Frees the old string first, because the callee overwrites the pointer without looking at it.
BSTR* UniqueBstr::out() {
  SysFreeString(bstr_);
  bstr_ = nullptr;
  return &bstr_;
}

BSTR UniqueBstr::release() {
  BSTR b = bstr_;
  bstr_ = nullptr;
  return b;
}

}  // namespace com
