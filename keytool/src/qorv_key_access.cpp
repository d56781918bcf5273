/*
 * Fetches a key's path from the library through a fixed, always terminated buffer; failure gives
 * an empty path.
 */
#include "qorv_key_access.h"

#include <qorv_ex.h>

namespace keytool {

std::int32_t QorvKeyAccess::FindPort(std::int32_t index, std::string& path) {
  char buffer[kKeyPathSize] = {};
  const int result = ::FindPort(index, buffer);
  buffer[kKeyPathSize - 1] = '\0';
  path = result == 0 ? buffer : "";
  return result;
}

}  // namespace keytool
