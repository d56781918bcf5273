// The master key's identity, through NT_KEYLINK.
#include <cstdint>

#include "arguments.h"
#include "host_9q.h"
#include "masterkey/master_key_session.h"
#include "platform/export.h"

// Refuses a null pointer before the library is bound; otherwise id and version are written only on
// 0.
QORV_EXPORT int uGetIDVersion(std::int32_t* id, std::int32_t* version) {
  if (!id || !version) return host_9q::kEmptyArgument;
  return masterkey::master_key_id_version(*id, *version);
}
