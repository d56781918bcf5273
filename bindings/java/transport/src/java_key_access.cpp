/*
 * Hands both steps to the key finder with the stored identifiers; ReadWrite is needed as commands
 * go out and answers come back.
 */
#include "jbelmarex/java_key_access.h"

#include "jbelmarex/key_finder.h"

namespace jbelmarex {

std::optional<std::string> JavaKeyAccess::first_key_path() { return find_key_device(ids_, 0); }

std::optional<keyaccess::HidKeyAccess::OpenedKey> JavaKeyAccess::open(const std::string& path) {
  return open_key_by_path(ids_, path, platform::hid::Access::ReadWrite);
}

}  // namespace jbelmarex
