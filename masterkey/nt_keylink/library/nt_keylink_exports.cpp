// The three exports of the master-key library. They take no lock: the callers hold the
// master-key lock around them.
#include <cstdint>
#include <span>

#include "keycore/hid_key_transport.h"
#include "masterkey/master_key_commands.h"
#include "masterkey/result_codes.h"
#include "nt_keylink.h"
#include "platform/export.h"

namespace {

// Returned for a missing output or data pointer.
using masterkey::kEmptyArgument;

masterkey::MasterKeyCommands& master_key() {
  // The master key has no registry fallback: only the device list finds it.
  static keyaccess::HidKeyTransport transport(keyaccess::master_key_identifiers());
  static masterkey::MasterKeyCommands commands(transport);
  return commands;
}

}  // namespace

// Opens nothing: every command opens and closes the key itself.
QORV_EXPORT int NT_uOpenDevice() { return 0; }

QORV_EXPORT int NT_uGetIDVersion(std::int32_t* id, std::int32_t* version) {
  if (!id || !version) return kEmptyArgument;
  std::int32_t new_id = 0, new_version = 0;
  int rc = master_key().get_id_version(new_id, new_version);
  if (rc == 0) {
    *id = new_id;
    *version = new_version;
  }
  return rc;
}

QORV_EXPORT int NT_Enc_UseCode(std::int32_t k1, std::int32_t k2, std::uint8_t* data) {
  if (!data) return kEmptyArgument;
  return master_key().encipher(static_cast<std::uint32_t>(k1), static_cast<std::uint32_t>(k2),
                               std::span<std::uint8_t, 8>(data, 8));
}
