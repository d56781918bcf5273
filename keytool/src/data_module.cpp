/*
 * Opens the two databases at start-up and closes them at the end, with errors shown through the
 * prompt.
 */
#include "data_module.h"

#include "error_box.h"
#include "keytool/app_dir.h"
#include "keytool/error_texts.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"

namespace keytool {

void TDataModule1::DataModuleCreate(const CdRomTest& is_cd_rom) {
  StartupError = CheckStartup(AppDir(), prompt_, is_cd_rom);
  // After a failed check neither database is opened; the caller finds the reason in StartupError.
  if (StartupError != 0) return;
  if (!ADOConnectSN.Open(AppDir() + kKeyTimerDbName)) ShowIoError(prompt_, DatabaseFailureText(kKeyTimerDbName));
  if (!ADOTCurrentKey.Open(AppDir() + kCustomKeyDbName)) ShowIoError(prompt_, DatabaseFailureText(kCustomKeyDbName));
  if (ADOConnectSN.IsOpen()) {
    // An open file may still lack the table, so the flag is set separately from the connection.
    ADOTKeyTimerActive = ADOConnectSN.TableExists("SetKeyTimer_tb");
    if (!ADOTKeyTimerActive) ShowIoError(prompt_, DatabaseFailureText(kKeyTimerDbName));
  }
}

void TDataModule1::DataModuleDestroy() {
  ADOTCurrentKey.Close();
  ADOTKeyTimerActive = false;
  ADOConnectSN.Close();
}

}  // namespace keytool
