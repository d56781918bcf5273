// keytool's data: the database connections, alive from before the main window until the
// program ends. Files are opened by absolute path in the program folder.
#pragma once
#include <cstdint>

#include "keytool/clock_key_store.h"
#include "keytool/custom_key_store.h"
#include "keytool/sqlite_db.h"
#include "keytool/startup.h"

namespace keytool {

class UserPrompt;

class KeytoolData {
 public:
  explicit KeytoolData(UserPrompt& prompt) : prompt_(prompt) {}
  ~KeytoolData() { Close(); }
  KeytoolData(const KeytoolData&) = delete;
  KeytoolData& operator=(const KeytoolData&) = delete;

  // Start-up checks, then the connections; an error while opening one is shown and the
  // start goes on with it closed.
  void Open(const CdRomTest& is_cd_rom);
  void Close();

  // 0, kRunFromCdRom or kFileUnreadable (a database file missing or not writable).
  std::int32_t startup_error = 0;
  SqliteDb clock_key_db;                 // SN_29.mdb
  CustomKeyStore custom_keys;            // key_tb of Key_DB2.mdb
  bool clock_key_table_present = false;  // SetKeyTimer_tb of clock_key_db is there
  ClockKeyStore clock_keys{clock_key_db};

 private:
  UserPrompt& prompt_;
};

}  // namespace keytool
