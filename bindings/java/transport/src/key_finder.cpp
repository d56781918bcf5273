/*
 * Decides which devices count as user keys and finds the index-th of them. Both searches, over the
 * present interfaces and over the registry, test each candidate through open_key_by_path, so they
 * accept the same devices as a later open for a command. The registry is used only when the device
 * list can't be built, not when the list holds no key.
 */
#include "jbelmarex/key_finder.h"

#include "keycore/key_discovery.h"
#include "keycore/key_transport.h"
#include "platform/registry.h"

namespace jbelmarex {

namespace {

bool is_user_key(const keyaccess::KeyIdentifiers& ids, platform::hid::Device& device) {
  std::uint16_t vendor_id = 0, product_id = 0;
  return device.attributes(vendor_id, product_id) && vendor_id == ids.vendor_id &&
         product_id == ids.product_id;
}

// Paths that could not travel back as a KeyPath are not offered.
bool fits_key_path(const std::string& path) { return path.size() < keyaccess::kKeyPathSize; }

}  // namespace

std::optional<HidKeyRecord> open_key_by_path(const keyaccess::KeyIdentifiers& ids,
                                             const std::string& path,
                                             platform::hid::Access access) {
  if (path.empty() || !fits_key_path(path)) return std::nullopt;
  // The record comes first, since it refuses a device that did not open or lacks usable reports;
  // only then is there a device to ask for its identifiers. On a mismatch the record goes out of
  // scope and closes the device.
  auto record = make_hid_key_record(platform::hid::open(path, access));
  if (!record || !is_user_key(ids, *record->device)) return std::nullopt;
  return record;
}

std::optional<std::string> find_key_device(const keyaccess::KeyIdentifiers& ids, int index) {
  auto paths = platform::hid::enumerate();
  if (!paths) return find_key_in_registry(ids, index);
  int count = 0;
  // member counts interfaces of every kind, count only user keys. With a mouse, a key, a keyboard
  // and a key listed, index 1 gives the fourth path.
  for (int member = 0; member < kMaxInterfaces && member < int(paths->size()); ++member) {
    const std::string& path = (*paths)[std::size_t(member)];
    // Opened without access rights, only to read what the device is; closed again at once.
    if (!open_key_by_path(ids, path, platform::hid::Access::None)) continue;
    if (count == index) return path;
    ++count;
  }
  return std::nullopt;
}

std::optional<std::string> find_key_in_registry(const keyaccess::KeyIdentifiers& ids, int index) {
  auto subkeys = platform::registry::subkeys(platform::registry::Hive::LocalMachine,
                                            keyaccess::kHidDeviceClassKey);
  if (!subkeys) return std::nullopt;
  const std::string hardware_id = keyaccess::hardware_id_text(ids);
  int count = 0;
  for (int j = 0; j < kMaxRegistryEntries; ++j) {
    char path[keyaccess::kKeyPathSize] = {};
    // j numbers the matching entries, so the first miss means there are no more. Entries that
    // match but don't open use up a j without raising count.
    if (!keyaccess::match_key_registry_entry(*subkeys, hardware_id, j, path)) break;
    // The registry remembers keys that are gone: only those that open count.
    if (!open_key_by_path(ids, path, platform::hid::Access::None)) continue;
    if (count == index) return std::string(path);
    ++count;
  }
  return std::nullopt;
}

int find_port_by_index(const keyaccess::KeyIdentifiers& ids, int index, std::string& path) {
  path.clear();
  // count starts at 0 and only grows, so a negative index could never match; refusing it here
  // saves opening every device.
  if (index < 0) return keyaccess::kNoKey;
  auto found = find_key_device(ids, index);
  if (!found) return keyaccess::kNoKey;
  path = std::move(*found);
  return 0;
}

}  // namespace jbelmarex
