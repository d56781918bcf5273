// Finding keys among the HID devices, with the device-class registry as a fallback.
#pragma once
#include <string>
#include <vector>

#include "keycore/key_identifiers.h"

namespace keyaccess {

// Registry key that lists the HID interfaces ever registered (under HKLM).
inline constexpr const char* kHidDeviceClassKey =
    "SYSTEM\\ControlSet001\\Control\\DeviceClasses\\{4d1e55b2-f16f-11cf-88cb-001111000030}";

// Copies the path of the n-th matching key (counted from 0) into path (kKeyPathSize bytes)
// and returns true. The caller sets count to 0; members that do not open are not counted.
bool enum_key_path(const KeyIdentifiers& ids, int n, int& count, char* path);
bool enum_key_path_by_registry(const KeyIdentifiers& ids, int n, char* path);
// The j-th of `subkeys` whose name, from its fifth character, begins with the hardware-id
// text gives "\\?\" plus that part of the name.
bool match_key_registry_entry(const std::vector<std::string>& subkeys,
                              const std::string& hardware_id, int j, char* path);
// 0 and the path, or kNoKey with path reading as the empty text.
int find_key_by_index(const KeyIdentifiers& ids, int n, char* path);

}  // namespace keyaccess
