// A small RAII layer over SQLite: one connection, prepared statements with bound
// parameters only.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace keytool {

class SqliteStatement;

// How long a statement waits for a lock that another connection holds before it fails.
inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Opens an existing database file read-write (never creates it).
  bool Open(const std::string& path);
  // Creates the file owner-only when it is missing, then opens it.
  bool OpenOrCreate(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& LastError() const { return error_; }
  // The wait for other connections' locks, for this connection and those opened later.
  void SetBusyTimeout(std::chrono::milliseconds wait);

  // Runs SQL without parameters (schema and transaction statements only).
  bool Execute(const char* sql);
  std::optional<SqliteStatement> Prepare(const char* sql);
  bool TableExists(const char* table);
  // Copies the whole database into a new owner-only file at path, replacing it.
  bool BackupTo(const std::string& path);

  sqlite3* handle() const { return db_; }
  void SetError(std::string error) { error_ = std::move(error); }

 private:
  bool OpenWithFlags(const std::string& path, int flags);
  sqlite3* db_ = nullptr;
  std::string error_;
  std::chrono::milliseconds busy_timeout_ = kDefaultBusyTimeout;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDb& db, sqlite3_stmt* statement);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  ~SqliteStatement();

  bool Bind(int index, const std::string& text);
  bool Bind(int index, std::int64_t value);
  // true: a row is there; false: done or failed (see Failed()).
  bool Step();
  bool Failed() const { return failed_; }
  // Runs a statement that returns no rows; true when it completed.
  bool Run();
  std::string Text(int column) const;
  std::int64_t Int(int column) const;

 private:
  SqliteDb* db_;
  sqlite3_stmt* statement_;
  bool failed_ = false;
};

// Runs a transaction; rolls back when the body returns false or the commit fails.
template <typename Body>
bool InTransaction(SqliteDb& db, Body body) {
  if (!db.Execute("BEGIN IMMEDIATE")) return false;
  if (body() && db.Execute("COMMIT")) return true;
  const std::string error = db.LastError();
  db.Execute("ROLLBACK");
  db.SetError(error);
  return false;
}

}  // namespace keytool
