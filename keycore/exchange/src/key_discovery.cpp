/*
 * Finds the path of the n-th key that matches the given ids. find_key_by_index starts the count at
 * 0 and calls enum_key_path, which walks the live HID list. The registry scan takes over only when
 * that list cannot be obtained and the ids allow it; a list without a match is a final answer.
 */
#include "keycore/key_discovery.h"

#include <strings.h>

#include <cstring>

#include "keycore/key_transport.h"
#include "platform/hid.h"
#include "platform/registry.h"

namespace keyaccess {

namespace {

// Device paths longer than the KeyPath buffer cannot be passed back: they count as absent.
bool copy_path(const std::string& source, char* path) {
  if (source.size() >= kKeyPathSize) return false;
  std::memcpy(path, source.c_str(), source.size() + 1);
  return true;
}

}  // namespace

bool enum_key_path(const KeyIdentifiers& ids, int n, int& count, char* path) {
  auto paths = platform::hid::enumerate();
  if (!paths) return ids.registry_fallback && enum_key_path_by_registry(ids, n, path);
  for (const std::string& member : *paths) {
    auto device = platform::hid::open(member, platform::hid::Access::None);
    if (!device) continue;
    std::uint16_t vendor_id = 0, product_id = 0;
    if (!device->attributes(vendor_id, product_id)) continue;
    if (vendor_id != ids.vendor_id || product_id != ids.product_id) continue;
    // Skipped before counting, so n indexes only paths that fit the caller's buffer.
    if (member.size() >= kKeyPathSize) continue;
    if (count == n) return copy_path(member, path);
    ++count;
  }
  return false;
}

bool match_key_registry_entry(const std::vector<std::string>& subkeys,
                              const std::string& hardware_id, int j, char* path) {
  int matches = 0;
  for (const std::string& name : subkeys) {
    if (name.size() < 4) continue;
    // "##?#HID#Vid_0a1b..." loses its first four characters and becomes "\\?\HID#Vid_0a1b...".
    // Case is ignored because the hex digits of hardware_id are lower case.
    std::string tail = name.substr(4);
    if (tail.size() < hardware_id.size() ||
        ::strncasecmp(tail.c_str(), hardware_id.c_str(), hardware_id.size()) != 0)
      continue;
    if (matches++ == j) return copy_path("\\\\?\\" + tail, path);
  }
  return false;
}

bool enum_key_path_by_registry(const KeyIdentifiers& ids, int n, char* path) {
  auto subkeys = platform::registry::subkeys(platform::registry::Hive::LocalMachine, kHidDeviceClassKey);
  if (!subkeys) return false;
  const std::string hardware_id = hardware_id_text(ids);
  // Each pass rescans from the start and overwrites path, so n above 254 is never found.
  for (int j = 0; j <= 254; ++j) {
    std::memset(path, 0, 4);
    if (!match_key_registry_entry(*subkeys, hardware_id, j, path)) return false;
    if (j == n) return true;
  }
  return false;
}

int find_key_by_index(const KeyIdentifiers& ids, int n, char* path) {
  std::memset(path, 0, 4);
  if (n < 0) return kNoKey;
  int count = 0;
  if (enum_key_path(ids, n, count, path)) return 0;
  // A registry scan that runs out at 254 leaves its last match in path.
  path[0] = 0;
  return kNoKey;
}

}  // namespace keyaccess
