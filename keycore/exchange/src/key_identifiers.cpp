/*
 * Pairs each kind of key with its ids and formats them as four-digit lower-case hex for the
 * registry scan; only user keys allow that fallback.
 */
#include "keycore/key_identifiers.h"

#include <cstdio>

#include "qorv/key_ids.h"

namespace keyaccess {

KeyIdentifiers user_key_identifiers() {
  return {qorv::kUserKeyVendorId, qorv::kUserKeyProductId, true};
}

KeyIdentifiers master_key_identifiers() {
  return {qorv::kMasterKeyVendorId, qorv::kMasterKeyProductId, false};
}

std::string hardware_id_text(const KeyIdentifiers& ids) {
  char text[32];
  std::snprintf(text, sizeof text, "HID#Vid_%04x&Pid_%04x", ids.vendor_id, ids.product_id);
  return text;
}

}  // namespace keyaccess
