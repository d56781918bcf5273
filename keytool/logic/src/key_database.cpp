/*
 * Makes sure that two SQLite databases have their tables. Both public functions hand their own
 * schema to Prepare, which opens or creates the file and runs it.
 */
#include "keytool/key_database.h"

#include "keytool/sqlite_db.h"

namespace keytool {
namespace {

// error is set only on failure and otherwise keeps what the caller had in it.
bool Prepare(const std::string& path, const char* schema, std::string& error) {
  SqliteDb db;
  if (!db.OpenOrCreate(path) || !db.Execute(schema)) {
    error = db.LastError();
    return false;
  }
  return true;
}

}  // namespace

bool PrepareCustomKeyDatabase(const std::string& path, std::string& error) {
  // IF NOT EXISTS keeps an existing table and its rows, even one with other columns.
  return Prepare(path,
                 "CREATE TABLE IF NOT EXISTS key_tb ("
                 "\"密匙名\" TEXT COLLATE NOCASE, \"密匙码_1\" TEXT, \"密匙码_2\" TEXT, "
                 "\"备用码_1\" TEXT, \"备用码_2\" TEXT)",
                 error);
}

bool PrepareKeyTimerDatabase(const std::string& path, std::string& error) {
  return Prepare(path,
                 "CREATE TABLE IF NOT EXISTS SetKeyTimer_tb ("
                 "\"加密锁短ID\" INTEGER, \"读E密码_1\" TEXT, \"读E密码_2\" TEXT, "
                 "\"写E密码_1\" TEXT, \"写E密码_2\" TEXT, "
                 "\"读密码修改日期\" TEXT, \"写密码修改日期\" TEXT)",
                 error);
}

}  // namespace keytool
