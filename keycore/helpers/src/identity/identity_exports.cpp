/*
 * Hands the identity texts to callers through plain buffers. Each export builds its own source,
 * asks the matching lookup and returns 1 when found, else 0; the catch-all blocks keep exceptions
 * from reaching the caller.
 */
#include "qorv_ex_common.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "keycore/identity/disk_identity.h"
#include "keycore/identity/linux_disk_identity_source.h"
#include "platform/export.h"

namespace {

using namespace keyaccess::identity;

// The buffer must hold max_length + 1 bytes.
void copy_text(const std::string& text, char* out, std::size_t max_length) {
  const std::size_t length = std::min(text.size(), max_length);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

QORV_EXPORT int getHardDriveID(char* out) {
  if (!out) return 0;
  try {
    LinuxDiskIdentitySource source;
    const DriveId id = hard_drive_id(source);
    // Copied even when the result is 0; the text is then empty or starts with a byte of 0x80 or
    // above.
    copy_text(id.text, out, kDriveIdMaxLength);
    return id.found ? 1 : 0;
  } catch (...) {
    out[0] = '\0';
    return 0;
  }
}

QORV_EXPORT int GetLogicID(char* out) {
  if (!out) return 0;
  try {
    LinuxDiskIdentitySource source;
    const auto id = logic_id(source);
    copy_text(id.value_or(std::string()), out, 8);
    return id ? 1 : 0;
  } catch (...) {
    out[0] = '\0';
    return 0;
  }
}

QORV_EXPORT int GetUID(char* out) {
  if (!out) return 0;
  // Cleared first, so each return of 0 below leaves four zero bytes.
  std::memset(out, 0, 4);
  try {
    LinuxDiskIdentitySource source;
    const auto id = uid(source);
    if (!id) return 0;
    std::memcpy(out, id->data(), id->size());
    return 1;
  } catch (...) {
    return 0;
  }
}
