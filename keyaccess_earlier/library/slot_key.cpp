/*
 * Reads one slot's eight bytes from the data area and turns them into two hexadecimal texts. Slot
 * 2 is bytes 16 to 23; a failed read leaves texts unchanged.
 */
#include "slot_key.h"

#include "data_area.h"
#include "keycore/hex_forms.h"
#include "keyaccess_earlier/result_codes.h"

namespace qorv_ex3 {

int read_slot_key(int slot, const char* h1, const char* h2, const char* key_path, SlotKeyTexts& texts) {
  if (slot < 0 || slot >= kSlotCount) return kSlotOutOfRange;
  std::uint8_t bytes[8] = {};
  const int rc = read_data_area_bytes({8 * slot, 8}, bytes, key_password(h1, h2), key_path);
  if (rc != 0) return rc;
  keyaccess::long_pair_to_hex(bytes, texts.h1, texts.h2);
  return 0;
}

}  // namespace qorv_ex3
