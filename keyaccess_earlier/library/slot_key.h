// Keys kept in the data area: the decode key at offsets 0-7 and slot key i at offsets 8i to
// 8i + 7, each read with the data-area password and turned into a cipher key as the two
// hexadecimal texts of LongPairToHex.
#pragma once
#include <cstdint>

namespace qorv_ex3 {

// Slots whose 8 bytes lie inside the data area.
inline constexpr int kSlotCount = 60;

struct SlotKeyTexts {
  char h1[9] = {};
  char h2[9] = {};
};

// kSlotOutOfRange for a slot outside 0 to 59, before anything is bound; otherwise the
// code of the data-area read (made without the lock).
int read_slot_key(int slot, const char* h1, const char* h2, const char* key_path, SlotKeyTexts& texts);

}  // namespace qorv_ex3
