/*
 * Loads the device library and resolves its entries by name, all or nothing. The handle and the
 * table are stored once the last name is found, so bound() being true means that no entry pointer
 * is null.
 */
#include "device_library.h"

#include "platform/library.h"

namespace qorv_ex3 {
namespace {

template <class Entry>
bool bind_entry(void* handle, const char* name, Entry*& entry) {
  entry = reinterpret_cast<Entry*>(platform::library_symbol(handle, name));
  return entry != nullptr;
}

// Any address inside this library: the device library is looked for beside it first.
const char kInsideThisLibrary = 0;

}  // namespace

DeviceLibrary::DeviceLibrary() {
  void* handle = platform::load_library(nt_keydrv3::kLibraryName, &kInsideThisLibrary);
  if (!handle) return;
  const auto& names = nt_keydrv3::kEntryNames;
  DeviceEntries e;
  // The indexes must follow the order of kEntryNames: bind_entry casts whatever address it gets,
  // so a swapped index compiles and calls an entry through the wrong signature.
  const bool all = bind_entry(handle, names[0], e.get_id_version) && bind_entry(handle, names[1], e.e_dec) &&
                   bind_entry(handle, names[2], e.calculate) && bind_entry(handle, names[3], e.read) &&
                   bind_entry(handle, names[4], e.write) && bind_entry(handle, names[5], e.get_id_ex) &&
                   bind_entry(handle, names[6], e.find_port) && bind_entry(handle, names[7], e.calculate_ex) &&
                   bind_entry(handle, names[8], e.lock_version) && bind_entry(handle, names[9], e.off_lamb) &&
                   bind_entry(handle, names[10], e.get_hid_guid) && bind_entry(handle, names[11], e.enable_hook) &&
                   bind_entry(handle, names[12], e.disable_hook);
  if (!all) {
    // handle_ is still null here, so the destructor does not free this handle again.
    platform::free_library(handle);
    return;
  }
  handle_ = handle;
  entries_ = e;
}

DeviceLibrary::~DeviceLibrary() { platform::free_library(handle_); }

}  // namespace qorv_ex3
