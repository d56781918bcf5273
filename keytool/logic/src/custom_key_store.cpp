/*
 * Stores custom keys, a name with two codes, as rows of key_tb. The table may hold a name more
 * than once; lookups, replacement and removal all work on its row with the lowest rowid. Replace
 * deletes that row and appends a new one, so the replaced key can move to the end of the list that
 * Names returns.
 */
#include "keytool/custom_key_store.h"

#include "keytool/key_text.h"

namespace keytool {

bool CustomKeyStore::Open(const std::string& path) {
  if (!db_.Open(path)) return false;
  if (!db_.TableExists("key_tb")) {
    // A database that lacks the table is closed again, so this failure leaves no connection open.
    db_.Close();
    db_.SetError("no table key_tb in " + path);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> CustomKeyStore::Names() {
  auto query = db_.Prepare("SELECT \"密匙名\" FROM key_tb ORDER BY rowid");
  if (!query) return std::nullopt;
  std::vector<std::string> names;
  while (query->Step()) names.push_back(query->Text(0));
  // An error in mid-list also ends the loop; the partial list is then dropped instead of passing
  // for the whole one.
  if (query->Failed()) return std::nullopt;
  return names;
}

// nullopt covers an absent name and a failed query alike, unlike Find, which tells them apart
// through failed.
std::optional<std::int64_t> CustomKeyStore::FindRow(const std::string& name) {
  auto query =
      db_.Prepare("SELECT rowid FROM key_tb WHERE \"密匙名\" = ?1 ORDER BY rowid LIMIT 1");
  if (!query || !query->Bind(1, name) || !query->Step()) return std::nullopt;
  return query->Int(0);
}

std::optional<CustomKey> CustomKeyStore::Find(const std::string& name, bool* failed) {
  if (failed) *failed = false;
  auto query = db_.Prepare(
      "SELECT \"密匙名\", \"密匙码_1\", \"密匙码_2\" FROM key_tb WHERE \"密匙名\" = ?1 "
      "ORDER BY rowid LIMIT 1");
  if (!query || !query->Bind(1, name)) {
    if (failed) *failed = true;
    return std::nullopt;
  }
  if (!query->Step()) {
    if (failed) *failed = query->Failed();
    return std::nullopt;
  }
  return CustomKey{query->Text(0), query->Text(1), query->Text(2)};
}

bool CustomKeyStore::AppendRow(const CustomKey& key) {
  // The insert names no columns, so key_tb must have exactly five, with the name and the two codes
  // first. The last two get fresh random values on each append.
  auto insert = db_.Prepare("INSERT INTO key_tb VALUES (?1, ?2, ?3, ?4, ?5)");
  return insert && insert->Bind(1, key.name) && insert->Bind(2, key.code1) &&
         insert->Bind(3, key.code2) && insert->Bind(4, RandomHex8()) &&
         insert->Bind(5, RandomHex8()) && insert->Run();
}

bool CustomKeyStore::DeleteRow(std::int64_t row) {
  auto remove = db_.Prepare("DELETE FROM key_tb WHERE rowid = ?1");
  return remove && remove->Bind(1, row) && remove->Run();
}

bool CustomKeyStore::Append(const CustomKey& key) { return AppendRow(key); }

bool CustomKeyStore::Replace(const CustomKey& key) {
  // Delete and append share one transaction, so a failed append brings the old row back.
  return InTransaction(db_, [&] {
    const auto row = FindRow(key.name);
    if (!row) {
      // This text outlives the rollback, because InTransaction saves the error and sets it again.
      db_.SetError("no key named " + key.name);
      return false;
    }
    return DeleteRow(*row) && AppendRow(key);
  });
}

bool CustomKeyStore::Remove(const std::string& name) {
  const auto row = FindRow(name);
  if (!row) {
    db_.SetError("no key named " + name);
    return false;
  }
  return DeleteRow(*row);
}

}  // namespace keytool
