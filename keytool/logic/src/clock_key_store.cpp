/*
 * Looks up and records the read and write passwords, each in two halves, that belong to a key's
 * short ID. A store runs as one transaction: it looks for the row, inserts one when there is none,
 * then updates the halves and the change date of the one password named. Lookup and update both
 * take the lowest rowid, so duplicate rows of an ID resolve to the same one.
 */
#include "keytool/clock_key_store.h"

#include "keytool/sqlite_db.h"

namespace keytool {

std::optional<ClockKeyPasswords> ClockKeyStore::Find(std::uint32_t short_id, bool* failed) {
  if (failed) *failed = false;
  auto query = db_.Prepare(
      "SELECT \"读E密码_1\", \"读E密码_2\", \"写E密码_1\", \"写E密码_2\" FROM SetKeyTimer_tb "
      "WHERE \"加密锁短ID\" = ?1 ORDER BY rowid LIMIT 1");
  if (!query || !query->Bind(1, std::int64_t{short_id})) {
    if (failed) *failed = true;
    return std::nullopt;
  }
  if (!query->Step()) {
    // Step() is false both for no row and for an error; an ID that is simply unknown leaves
    // *failed false.
    if (failed) *failed = query->Failed();
    return std::nullopt;
  }
  return ClockKeyPasswords{query->Text(0), query->Text(1), query->Text(2), query->Text(3)};
}

bool ClockKeyStore::StoreReadPassword(std::uint32_t short_id, const std::string& h1, const std::string& h2,
                                      const std::string& changed) {
  return Store(Password::Read, short_id, h1, h2, changed);
}

bool ClockKeyStore::StoreWritePassword(std::uint32_t short_id, const std::string& h1, const std::string& h2,
                                       const std::string& changed) {
  return Store(Password::Write, short_id, h1, h2, changed);
}

bool ClockKeyStore::Store(Password which, std::uint32_t short_id, const std::string& h1, const std::string& h2,
                          const std::string& changed) {
  const bool read = which == Password::Read;
  const std::int64_t id = short_id;
  return InTransaction(db_, [&] {
    bool failed = false;
    if (!Find(short_id, &failed)) {
      // A failed lookup must not pass for an absent row, or the insert below could add a second
      // row for the ID.
      if (failed) return false;
      // A new row: the other password is still the factory value.
      auto insert = db_.Prepare(
          read ? "INSERT INTO SetKeyTimer_tb (\"加密锁短ID\", \"写E密码_1\", \"写E密码_2\") VALUES (?1, ?2, ?2)"
               : "INSERT INTO SetKeyTimer_tb (\"加密锁短ID\", \"读E密码_1\", \"读E密码_2\") VALUES (?1, ?2, ?2)");
      // ?2 stands twice in the SQL, so this one bind fills both halves.
      if (!insert || !insert->Bind(1, id) || !insert->Bind(2, std::string(kFactoryPasswordHalf)) || !insert->Run())
        return false;
    }
    auto update = db_.Prepare(
        read ? "UPDATE SetKeyTimer_tb SET \"读E密码_1\" = ?1, \"读E密码_2\" = ?2, \"读密码修改日期\" = ?3 "
               "WHERE rowid = (SELECT rowid FROM SetKeyTimer_tb WHERE \"加密锁短ID\" = ?4 ORDER BY rowid LIMIT 1)"
             : "UPDATE SetKeyTimer_tb SET \"写E密码_1\" = ?1, \"写E密码_2\" = ?2, \"写密码修改日期\" = ?3 "
               "WHERE rowid = (SELECT rowid FROM SetKeyTimer_tb WHERE \"加密锁短ID\" = ?4 ORDER BY rowid LIMIT 1)");
    return update && update->Bind(1, h1) && update->Bind(2, h2) && update->Bind(3, changed) &&
           update->Bind(4, id) && update->Run();
  });
}

}  // namespace keytool
