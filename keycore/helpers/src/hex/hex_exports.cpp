// Exported hexadecimal text of byte strings. Callers own every buffer.
#include "qorv_ex_common.h"

#include <cstddef>

#include "keycore/hex_forms.h"
#include "platform/export.h"

QORV_EXPORT int ByteArrayToString(const unsigned char* bytes, char* out, int len) {
  if (!out) return 0;
  // A length of zero or below gives an empty string and is itself the result, even when bytes is
  // null.
  if (len < 1) {
    out[0] = '\0';
    return len;
  }
  if (!bytes) return 0;
  keyaccess::bytes_to_hex({bytes, static_cast<std::size_t>(len)}, out);
  return 0;
}

QORV_EXPORT int StringToByteArray(const char* hexText, unsigned char* out) {
  if (!hexText || !out) return 0;
  // The result is the count that hex_to_bytes reports; null arguments give 0.
  return static_cast<int>(keyaccess::hex_to_bytes(hexText, out));
}
