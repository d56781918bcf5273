// Key files (.9q, .9t, .9p) deciphered beside themselves: a list of names, or every key
// file of a folder tree.
#include <cstring>
#include <string>
#include <string_view>

#include "export_arguments.h"
#include "key_file_walks.h"
#include "key_memory.h"
#include "keycore/result_codes.h"
#include "keycore/key_files.h"
#include "keycore/memory_strings.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"
#include "user_key_decipherer.h"

using namespace qorv_ex;

namespace {

int decipher_folder(const keyaccess::CipherKey& key, const std::string& folder, const char* key_path,
                    const keyaccess::KeyFileFilter& admit) {
  UserKeyDecipherer decipherer(key_path);
  const keyaccess::KeyVersionQuery query_version = [key_path](std::int32_t& version) {
    std::int32_t id = 0;
    return KeyHold::hold([&] { return KeyHold::commands().get_id_version(id, version, key_path); });
  };
  return keyaccess::decipher_key_folder_tree(decipherer, key, folder, query_version,
                                             keyaccess::OutputPolicy{}, admit);
}

// A folder name too long for its field cannot reach the server: not found there.
lan::In sent_folder(const char* folder) { return lan::In(folder, lan::IfTooLong{keyaccess::kFolderNotFound}); }

// E_Dec_3 through the server. A list longer than its field goes in several requests of
// whole entries, which the server takes one after another as it would take the list; an
// entry that alone is too long cannot reach the server and fails as a name it cannot open.
int forward_key_file_list(const char* h1, const char* h2, const char* list) {
  constexpr std::size_t most = lan::kNameFieldWidth - 1;
  if (std::strlen(list) <= most) return lan::forward(lan::Code::EDec3, {h1, h2, list});
  std::string part;
  bool part_has_entries = false;
  auto send_part = [&] {
    const int rc = part_has_entries ? lan::forward(lan::Code::EDec3, {h1, h2, part.c_str()}) : 0;
    part.clear();
    part_has_entries = false;
    return rc;
  };
  for (std::string_view entry : keyaccess::key_file_list_entries(list)) {
    if (part_has_entries && part.size() + 1 + entry.size() > most)
      if (int rc = send_part()) return rc;
    if (entry.size() > most) return keyaccess::kFileNotOpened;
    if (part_has_entries) part += '/';
    part += entry;
    part_has_entries = true;
  }
  return send_part();
}

}  // namespace

namespace qorv_ex {

int decipher_key_file_names(const char* h1, const char* h2, const std::vector<std::string>& names) {
  UserKeyDecipherer decipherer("");
  return keyaccess::decipher_key_files(decipherer, key_of(h1, h2), names, keyaccess::OutputPolicy{});
}

int decipher_key_folder_by_codes(const char* h1, const char* h2, const std::string& folder,
                                 const char* key_path, const keyaccess::KeyFileFilter& admit) {
  return decipher_folder(key_of(h1, h2), folder, key_path, admit);
}

int decipher_key_folder_by_slot(int slot, const std::string& folder, const char* key_path,
                                const keyaccess::KeyFileFilter& admit) {
  keyaccess::SlotKey key;
  if (int rc = read_slot_key(slot, key_path, key)) return rc;
  return decipher_folder(key, folder, key_path, admit);
}

}  // namespace qorv_ex

QORV_EXPORT int E_Dec_3(const char* h1, const char* h2, const char* list) {
  if (any_null(h1, h2, list)) return kMissingArgument;
  if (lan::client_active()) return forward_key_file_list(h1, h2, list);
  UserKeyDecipherer decipherer("");
  return keyaccess::decipher_key_file_list(decipherer, key_of(h1, h2), list, keyaccess::OutputPolicy{});
}

QORV_EXPORT int E_Ex_1(const char* h1, const char* h2, const char* folder, const char* KeyPath) {
  if (any_null(h1, h2, folder)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx1, {h1, h2, sent_folder(folder)});
  return decipher_key_folder_by_codes(h1, h2, keyaccess::resolve_key_folder(folder), KeyPath);
}

QORV_EXPORT int E_Dec_4(const char* h1, const char* h2, const char* folder) {
  return E_Ex_1(h1, h2, folder, "");
}

QORV_EXPORT int E_Ex_2(int slot, const char* folder, const char* KeyPath) {
  if (any_null(folder)) return kMissingArgument;
  if (lan::client_active()) {
    // The slot is checked before the folder, as in a local call.
    if (!keyaccess::slot_in_range(low16(slot))) return keyaccess::kSlotOutOfRange;
    return lan::forward(lan::Code::EEx2, {slot, sent_folder(folder)});
  }
  return decipher_key_folder_by_slot(slot, keyaccess::resolve_key_folder(folder), KeyPath);
}

QORV_EXPORT int E_Dec_5(int slot, const char* folder) { return E_Ex_2(slot, folder, ""); }
