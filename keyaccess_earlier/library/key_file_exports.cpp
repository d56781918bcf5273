// Key files deciphered beside themselves: a list of names, or every key file of a folder
// tree. The folder is looked for before NT_KEYDRV3 is bound.
#include <mutex>
#include <string>

#include "device_decipherer.h"
#include "device_frame.h"
#include "keycore/result_codes.h"
#include "keycore/key_files.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"
#include "slot_key.h"

using namespace qorv_ex3;

namespace {

constexpr keyaccess::OutputPolicy kKeepAttributes{.clear_attributes = false};

int decipher_folder(const char* h1, const char* h2, const std::string& folder, const char* key_path) {
  // Checked before binding, so a missing folder is reported even where the device library is
  // missing too.
  if (!keyaccess::key_folder_found(folder)) return keyaccess::kFolderNotFound;
  const KeyPassword key = key_password(h1, h2);
  // The frame takes no lock because the decipherer takes a hold for each piece; other processes
  // can use the key between the pieces of a long tree.
  return with_device_unlocked(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    DeviceBlockKey device_key(e, key_path);
    DeviceDecipherer decipherer(device_key);
    const keyaccess::KeyVersionQuery query_version = [&](std::int32_t& version) {
      std::lock_guard<DeviceBlockKey> hold(device_key);
      return device_key.get_version(version);
    };
    return keyaccess::decipher_key_folder_tree(decipherer, key, folder, query_version, kKeepAttributes);
  });
}

}  // namespace

int E_Dec_3(const char* h1, const char* h2, const char* list) {
  if (!list) return kBadRange;
  const std::string entries = list;
  const KeyPassword key = key_password(h1, h2);
  // Files named in the list are looked at after the binding, so a missing device library is
  // reported ahead of a missing file.
  return with_device_unlocked(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    DeviceBlockKey device_key(e, "");
    DeviceDecipherer decipherer(device_key);
    return keyaccess::decipher_key_file_list(decipherer, key, entries, kKeepAttributes);
  });
}

int E_Ex_1(const char* h1, const char* h2, const char* folder, const char* KeyPath) {
  if (!folder) return kBadRange;
  return decipher_folder(h1, h2, keyaccess::resolve_key_folder(folder), KeyPath);
}

int E_Dec_4(const char* h1, const char* h2, const char* folder) { return E_Ex_1(h1, h2, folder, ""); }

int E_Ex_2(int slot, const char* folder, const char* h1, const char* h2, const char* KeyPath) {
  if (!folder) return kBadRange;
  const std::string resolved = keyaccess::resolve_key_folder(folder);
  SlotKeyTexts texts;
  // h1 and h2 are the data-area password here; the texts read from the slot then replace them as
  // the cipher key. This read binds and frees the device library on its own, before
  // decipher_folder looks for the folder and binds again. A bad slot or failed read therefore
  // hides a missing folder.
  if (const int rc = read_slot_key(slot, h1, h2, KeyPath, texts); rc != 0) return rc;
  return decipher_folder(texts.h1, texts.h2, resolved, KeyPath);
}

int E_Dec_5(int slot, const char* h1, const char* h2, const char* folder) { return E_Ex_2(slot, folder, h1, h2, ""); }
