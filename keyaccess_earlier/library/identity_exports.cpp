// Identity and pass-through exports: each one entry of NT_KEYDRV3 in the frame. Outputs
// are written only when the entry succeeds.
#include <cstring>

#include "device_frame.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;

int FindPort(int index, char* keyPath) {
  if (!keyPath) return kBadRange;
  char found[nt_keydrv3::kKeyPathSize] = {};
  const int rc = with_device(kDeviceLibraryMissing, [&](const DeviceEntries& e) { return e.find_port(index, found); });
  if (rc == 0) {
    // Ends the text even if the entry filled the whole buffer, so strlen stays inside it. Copying
    // strlen + 1 bytes means keyPath needs room for the text found, not for kKeyPathSize bytes.
    found[sizeof found - 1] = '\0';
    std::memcpy(keyPath, found, std::strlen(found) + 1);
  }
  return rc;
}

int GetIDVersionEx(std::int32_t* id, std::int32_t* version, const char* KeyPath) {
  if (!id || !version) return kBadRange;
  std::int32_t new_id = 0, new_version = 0;
  const int rc = with_device(kDeviceLibraryMissing,
                             [&](const DeviceEntries& e) { return e.get_id_version(&new_id, &new_version, KeyPath); });
  if (rc == 0) {
    *id = new_id;
    *version = new_version;
  }
  return rc;
}

int GetIDVersion(std::int32_t* id, std::int32_t* version) { return GetIDVersionEx(id, version, ""); }

int GetVersion_2(std::int32_t* type, const char* KeyPath) {
  if (!type) return kBadRange;
  // The entry fills three values; the two ids are dropped.
  std::int32_t id1 = 0, id2 = 0, new_type = 0;
  const int rc = with_device(kDeviceLibraryMissing,
                             [&](const DeviceEntries& e) { return e.get_id_ex(&id1, &id2, &new_type, KeyPath); });
  if (rc == 0) *type = new_type;
  return rc;
}

int LOCKVersion(int a, int b) {
  return with_device(kDeviceLibraryMissing, [&](const DeviceEntries& e) { return e.lock_version(a, b); });
}

int GetHidGuid(unsigned char* guid) {
  // Unlike the exports that return 0 on success, this one gives 1 once the entry has been called
  // and 0 for a missing buffer or a failed binding.
  if (!guid) return 0;
  return with_device_unlocked(0, [&](const DeviceEntries& e) {
    e.get_hid_guid(guid);
    return 1;
  });
}

int EnableHook(int value) {
  DeviceLibrary device;
  if (!device.bound()) return kDeviceLibraryMissing;
  device.entries().enable_hook(value);
  // Must come before device goes out of scope: its destructor would otherwise unload the code the
  // installed hook runs in.
  device.keep_loaded();
  return 0;
}

int DisableHook() {
  // Binds anew and frees just that load; the one kept by EnableHook stays.
  return with_device_unlocked(kDeviceLibraryMissing, [](const DeviceEntries& e) {
    e.disable_hook();
    return 0;
  });
}
