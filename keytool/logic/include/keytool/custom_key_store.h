// The publisher's custom keys: table key_tb of Key_DB2.mdb. Rows are found by the whole
// name; lists show them in stored order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "keytool/sqlite_db.h"

namespace keytool {

struct CustomKey {
  std::string name;   // without leading or trailing blanks
  std::string code1;  // 8 hexadecimal digits
  std::string code2;
};

class CustomKeyStore {
 public:
  // Opens the existing database file at an absolute path; false (see LastError) when it
  // cannot be opened or has no key_tb.
  bool Open(const std::string& path);
  void Close() { db_.Close(); }
  bool IsOpen() const { return db_.IsOpen(); }
  const std::string& LastError() const { return db_.LastError(); }
  void SetBusyTimeout(std::chrono::milliseconds wait) { db_.SetBusyTimeout(wait); }

  // The names in stored order; nullopt on a database error.
  std::optional<std::vector<std::string>> Names();
  // The first row with that name; nullopt when there is none (or on an error, see failed).
  std::optional<CustomKey> Find(const std::string& name, bool* failed = nullptr);
  // Appends a row with two extra random codes.
  bool Append(const CustomKey& key);
  // Deletes the first row named key.name and appends the new row, in one transaction.
  bool Replace(const CustomKey& key);
  // Deletes the first row with that name; false when there is none or on an error.
  bool Remove(const std::string& name);
  // Copies the database into a new owner-only file.
  bool BackupTo(const std::string& path) { return db_.BackupTo(path); }

 private:
  std::optional<std::int64_t> FindRow(const std::string& name);
  bool AppendRow(const CustomKey& key);
  bool DeleteRow(std::int64_t row);
  SqliteDb db_;
};

}  // namespace keytool
