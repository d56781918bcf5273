// NT_KEYDRV3 loaded by name and its thirteen entries bound by name, for the length of one
// export: the library is freed when the object goes, whatever path the export takes.
#pragma once
#include "nt_keydrv3/entries.h"

namespace qorv_ex3 {

struct DeviceEntries {
  nt_keydrv3::GetIDVersionEntry* get_id_version = nullptr;
  nt_keydrv3::EDecEntry* e_dec = nullptr;
  nt_keydrv3::CalculateEntry* calculate = nullptr;
  nt_keydrv3::ReadEntry* read = nullptr;
  nt_keydrv3::WriteEntry* write = nullptr;
  nt_keydrv3::GetIDExEntry* get_id_ex = nullptr;
  nt_keydrv3::FindPortEntry* find_port = nullptr;
  nt_keydrv3::CalculateExEntry* calculate_ex = nullptr;
  nt_keydrv3::LockVersionEntry* lock_version = nullptr;
  nt_keydrv3::OffLambEntry* off_lamb = nullptr;
  nt_keydrv3::GetHidGuidEntry* get_hid_guid = nullptr;
  nt_keydrv3::EnableHookEntry* enable_hook = nullptr;
  nt_keydrv3::DisableHookEntry* disable_hook = nullptr;
};

class DeviceLibrary {
 public:
  // Loads NT_KEYDRV3 (from the folder of this library first) and binds the entries in
  // their order; the first one missing fails the binding and frees the library again.
  DeviceLibrary();
  ~DeviceLibrary();
  DeviceLibrary(const DeviceLibrary&) = delete;
  DeviceLibrary& operator=(const DeviceLibrary&) = delete;

  bool bound() const { return handle_ != nullptr; }
  const DeviceEntries& entries() const { return entries_; }
  // Leaves the library loaded until the process ends (the hook stays installed).
  void keep_loaded() { handle_ = nullptr; }

 private:
  void* handle_ = nullptr;
  DeviceEntries entries_;
};

}  // namespace qorv_ex3
