// The two database files in the program folder and their tables.
#pragma once
#include <string>

namespace keytool {

class SqliteDb;

inline constexpr const char* kCustomKeyDbName = "Key_DB2.mdb";  // table key_tb
inline constexpr const char* kKeyTimerDbName = "SN_29.mdb";     // table SetKeyTimer_tb

// Creates either database file owner-only with its table when it is missing (a new
// installation); an existing file keeps its contents. False with error set on failure.
bool PrepareCustomKeyDatabase(const std::string& path, std::string& error);
bool PrepareKeyTimerDatabase(const std::string& path, std::string& error);

}  // namespace keytool
