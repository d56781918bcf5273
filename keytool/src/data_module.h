// The data module: the database connections, alive from before the main window until the
// program ends. Files are opened by absolute path in the program folder.
#pragma once
#include <cstdint>

#include "keytool/clock_key_store.h"
#include "keytool/custom_key_store.h"
#include "keytool/sqlite_db.h"
#include "keytool/startup.h"

namespace keytool {

class UserPrompt;

class TDataModule1 {
 public:
  explicit TDataModule1(UserPrompt& prompt) : prompt_(prompt) {}
  ~TDataModule1() { DataModuleDestroy(); }
  TDataModule1(const TDataModule1&) = delete;
  TDataModule1& operator=(const TDataModule1&) = delete;

  // Start-up checks, then the connections; an error while opening one is shown and the
  // start goes on with it closed.
  void DataModuleCreate(const CdRomTest& is_cd_rom);
  void DataModuleDestroy();

  // 0, -10018 (CD-ROM) or -203 (a database file missing or not writable).
  std::int32_t StartupError = 0;
  SqliteDb ADOConnectSN;          // SN_29.mdb
  CustomKeyStore ADOTCurrentKey;  // key_tb of Key_DB2.mdb
  bool ADOTKeyTimerActive = false;  // SetKeyTimer_tb of ADOConnectSN is there
  ClockKeyStore ADOTKeyTimer{ADOConnectSN};

 private:
  UserPrompt& prompt_;
};

}  // namespace keytool
