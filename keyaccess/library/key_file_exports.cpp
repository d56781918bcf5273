// Key files (.9q, .9t, .9p) deciphered beside themselves: a list of names, or every key
// file of a folder tree.
#include <string>

#include "export_arguments.h"
#include "key_memory.h"
#include "keyaccess/key_files.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"
#include "user_key_decipherer.h"

using namespace qorv_ex;

namespace {

int decipher_folder(const keyaccess::CipherKey& key, const std::string& folder, const char* key_path) {
  UserKeyDecipherer decipherer(key_path);
  const keyaccess::KeyVersionQuery query_version = [key_path](std::int32_t& version) {
    std::int32_t id = 0;
    return hold_key([&] { return user_key().get_id_version(id, version, key_path); });
  };
  return keyaccess::decipher_key_folder_tree(decipherer, key, folder, query_version,
                                             keyaccess::OutputPolicy{});
}

}  // namespace

QORV_EXPORT int E_Dec_3(const char* h1, const char* h2, const char* list) {
  if (any_null(h1, h2, list)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EDec3, {h1, h2, list});
  UserKeyDecipherer decipherer("");
  return keyaccess::decipher_key_file_list(decipherer, key_of(h1, h2), list, keyaccess::OutputPolicy{});
}

QORV_EXPORT int E_Ex_1(const char* h1, const char* h2, const char* folder, const char* KeyPath) {
  if (any_null(h1, h2, folder)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx1, {h1, h2, folder});
  return decipher_folder(key_of(h1, h2), keyaccess::resolve_key_folder(folder), KeyPath);
}

QORV_EXPORT int E_Dec_4(const char* h1, const char* h2, const char* folder) {
  return E_Ex_1(h1, h2, folder, "");
}

QORV_EXPORT int E_Ex_2(int slot, const char* folder, const char* KeyPath) {
  if (any_null(folder)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx2, {slot, folder});
  const std::string resolved = keyaccess::resolve_key_folder(folder);
  keyaccess::SlotKey key;
  if (int rc = read_slot_key(slot, KeyPath, key)) return rc;
  return decipher_folder(key, resolved, KeyPath);
}

QORV_EXPORT int E_Dec_5(int slot, const char* folder) { return E_Ex_2(slot, folder, ""); }
