// FindPort and the identity exports.
#include <cstring>

#include "keycore/key_discovery.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"

using namespace qorv_ex;

// No size comes with path, so the caller must provide room for kKeyPathSize bytes, the bound given
// to the LAN reply.
QORV_EXPORT int FindPort(int index, char* path) {
  if (!path) return keyaccess::kNoKey;
  if (lan::client_active())
    return lan::forward(lan::Code::FindPort, {index}, {lan::Out::text(path, keyaccess::kKeyPathSize)});
  return KeyHold::hold([&] { return keyaccess::find_key_by_index(keyaccess::user_key_identifiers(), index, path); });
}

QORV_EXPORT int GetIDVersionEx(std::int32_t* id, std::int32_t* version, const char* KeyPath) {
  if (!id || !version) return keyaccess::kNoKey;
  // Through the server both outputs are zeroed before the request, so the caller's old values are
  // gone even when the call fails. KeyPath is not sent.
  if (lan::client_active()) {
    *id = 0;
    *version = 0;
    return lan::forward(lan::Code::IdVersion, {}, {lan::Out::number(id), lan::Out::number(version)});
  }
  return KeyHold::hold([&] {
    // Locally the key writes into temporaries, which are copied out only on result 0, so a failure
    // leaves the caller's values as they were.
    std::int32_t new_id = 0, new_version = 0;
    int rc = KeyHold::commands().get_id_version(new_id, new_version, KeyPath);
    if (rc == 0) {
      *id = new_id;
      *version = new_version;
    }
    return rc;
  });
}

QORV_EXPORT int GetIDVersion(std::int32_t* id, std::int32_t* version) {
  return GetIDVersionEx(id, version, "");
}

QORV_EXPORT int GetVersion_2(std::int32_t* type, const char* KeyPath) {
  if (!type) return keyaccess::kNoKey;
  // Unlike GetIDVersionEx, this does not zero the output before forwarding.
  if (lan::client_active()) return lan::forward(lan::Code::Version2, {}, {lan::Out::number(type)});
  return KeyHold::hold([&] {
    // The two ids come with the type in the same exchange and are dropped.
    std::int32_t id1 = 0, id2 = 0, new_type = 0;
    int rc = KeyHold::commands().get_type_ids(id1, id2, new_type, KeyPath);
    if (rc == 0) *type = new_type;
    return rc;
  });
}
