// Checks of caller-supplied arguments at the exported boundary.
#pragma once
#include <cstdint>

#include "keycore/hex_forms.h"
#include "keycore/key_transport.h"
#include "keycore/piece_decipherer.h"

namespace qorv_ex {

// A required pointer is null: refused with the code the library's other exports give it.
inline constexpr int kMissingArgument = keyaccess::kNoKey;

template <class... P>
bool any_null(const P*... pointers) {
  return ((pointers == nullptr) || ...);
}

// Addresses, lengths and slots: the low 16 bits, signed, as the LAN requests carry them.
inline std::int16_t low16(int value) { return static_cast<std::int16_t>(value); }

// The 8-byte key or password of two hexadecimal texts.
inline keyaccess::CipherKey key_of(const char* h1, const char* h2) {
  keyaccess::CipherKey key;
  keyaccess::hex_pair_to_bytes(h1, h2, key.data());
  return key;
}

}  // namespace qorv_ex
