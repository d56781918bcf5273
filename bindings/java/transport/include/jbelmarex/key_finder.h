// Finding and opening user keys for the Java binding. Each command opens its key afresh;
// nothing stays open between commands.
#pragma once
#include <optional>
#include <string>

#include "jbelmarex/hid_key_record.h"
#include "keycore/key_identifiers.h"

namespace jbelmarex {

// Interfaces looked at by the device-list search; a key behind them is not found.
inline constexpr int kMaxInterfaces = 127;
// Matching registry entries looked at by the fallback.
inline constexpr int kMaxRegistryEntries = 255;

// Opens `path` when it is a user key; any other device is closed again.
std::optional<HidKeyRecord> open_key_by_path(const keyaccess::KeyIdentifiers& ids,
                                             const std::string& path,
                                             platform::hid::Access access);

// Path of the index-th user key (from 0) among the present HID interfaces; when the list
// cannot be built, among the paths of the device-class registry that open as user keys.
std::optional<std::string> find_key_device(const keyaccess::KeyIdentifiers& ids, int index);
std::optional<std::string> find_key_in_registry(const keyaccess::KeyIdentifiers& ids, int index);

// 0 and the path of the index-th user key, or kNoKey and the empty path.
int find_port_by_index(const keyaccess::KeyIdentifiers& ids, int index, std::string& path);

}  // namespace jbelmarex
