/*
 * Wraps a SQLite connection and its prepared statements. Both ways of opening end in
 * OpenWithFlags, which first drops an earlier connection. Prepare returns a SqliteStatement that
 * owns its sqlite3_stmt and keeps a pointer to the SqliteDb, where Step leaves its error text, so
 * the SqliteDb must neither move nor go away while the statement is stepped. Parameters count from
 * 1, columns from 0.
 */
#include "keytool/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <platform/file_io.h>

namespace keytool {

SqliteDb::~SqliteDb() { Close(); }

bool SqliteDb::OpenWithFlags(const std::string& path, int flags) {
  Close();
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    // SQLite mostly gives a handle even when opening fails; it holds the message and still has to
    // be closed. Only without memory for it is there none.
    error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  // The busy timeout belongs to the connection, so each new one needs the stored wait again.
  SetBusyTimeout(busy_timeout_);
  return true;
}

void SqliteDb::SetBusyTimeout(std::chrono::milliseconds wait) {
  busy_timeout_ = wait;
  if (db_) sqlite3_busy_timeout(db_, static_cast<int>(busy_timeout_.count()));
}

bool SqliteDb::Open(const std::string& path) {
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
  return OpenWithFlags(path, SQLITE_OPEN_READWRITE);
}

bool SqliteDb::OpenOrCreate(const std::string& path) {
  // Create the file ourselves so that it is owner-only from its first byte; SQLite gives
  // its journal the same permissions.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "cannot create " + path;
    return false;
  }
  ::close(fd);
  return OpenWithFlags(path, SQLITE_OPEN_READWRITE);
}

void SqliteDb::Close() {
  // With statements still alive, sqlite3_close_v2 puts off the real close until the last is
  // finalized, so their destructors may run later.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteDb::Execute(const char* sql) {
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is SQLite's memory: copied first, then freed.
    error_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::optional<SqliteStatement> SqliteDb::Prepare(const char* sql) {
  if (!db_) {
    error_ = "database not open";
    return std::nullopt;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  return SqliteStatement(*this, statement);
}

bool SqliteDb::TableExists(const char* table) {
  auto query = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  return query && query->Bind(1, std::string(table)) && query->Step();
}

// Copies the database into a temporary file, which takes the name only at commit(), after the
// connection to it is closed.
bool SqliteDb::BackupTo(const std::string& path) {
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  platform::files::FileReplacement copy(path, 0600);
  if (!copy.is_open()) {
    error_ = "cannot create " + path;
    return false;
  }
  sqlite3* target = nullptr;
  bool ok = sqlite3_open_v2(copy.temporary_name().c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
    // -1 copies all pages in one step, so anything but SQLITE_DONE, a busy database included, is a
    // failure.
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) sqlite3_backup_finish(backup);
    if (!ok) error_ = sqlite3_errmsg(target);
  }
  if (target) sqlite3_close_v2(target);
  if (ok && !copy.commit()) {
    ok = false;
    error_ = "cannot write " + path;
  }
  return ok;
}

SqliteStatement::SqliteStatement(SqliteDb& db, sqlite3_stmt* statement)
    : db_(&db), statement_(statement) {}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(other.statement_), failed_(other.failed_) {
  // Leaves the source nothing to finalize; sqlite3_finalize does nothing on null.
  other.statement_ = nullptr;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

bool SqliteStatement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may be gone before the first Step.
  return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::Bind(int index, std::int64_t value) {
  return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

// False means either the end of the rows or an error; failed_ tells them apart, as Run does.
bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    failed_ = true;
    db_->SetError(sqlite3_errmsg(db_->handle()));
  }
  return false;
}

bool SqliteStatement::Run() {
  while (Step()) {
  }
  return !failed_;
}

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its length, so that the byte count is that of the converted text.
  // NULL gives an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
              : std::string();
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

}  // namespace keytool
