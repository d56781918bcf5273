// e_Ini and SetAuth: loading and setting the StoredDecodeKey.
#include "keycore/runs/decode_key.h"
#include "keycore/runs/stored_decode_key.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"

using namespace qorv_ex;

QORV_EXPORT int e_Ini(const char* KeyPath) {
  if (lan::client_active()) return lan::forward(lan::Code::EIni, {});
  // Each byte has its own hold. The key is read into a copy and kept only when all eight
  // bytes arrived, so a failure part-way leaves the stored key as it was.
  keyaccess::runs::DecodeKey key{};
  const int rc = keyaccess::runs::load_decode_key(
      [&](std::int16_t address, std::uint8_t& value) {
        return KeyHold::hold([&] { return KeyHold::commands().read_byte(value, address, KeyPath); });
      },
      key);
  if (rc == 0) keyaccess::runs::set_stored_decode_key(key);
  return rc;
}

QORV_EXPORT void SetAuth(const char* h1, const char* h2) {
  if (!h1) h1 = "";
  if (!h2) h2 = "";
  if (lan::client_active()) lan::forward(lan::Code::SetAuth, {h1, h2});  // the server's reply is not examined
  keyaccess::runs::set_stored_decode_key_from_hex(h1, h2);
}
