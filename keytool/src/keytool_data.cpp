/*
 * Opens both databases once the start-up checks pass, reports failures without stopping, and
 * closes them again.
 */
#include "keytool_data.h"

#include "error_box.h"
#include "keytool/app_dir.h"
#include "keytool/error_texts.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"

namespace keytool {

void KeytoolData::Open(const CdRomTest& is_cd_rom) {
  startup_error = CheckStartup(AppDir(), prompt_, is_cd_rom);
  // A failed check leaves both databases closed; the caller reads startup_error.
  if (startup_error != 0) return;
  if (!clock_key_db.Open(AppDir() + kKeyTimerDbName)) ShowIoError(prompt_, DatabaseFailureText(kKeyTimerDbName));
  if (!custom_keys.Open(AppDir() + kCustomKeyDbName)) ShowIoError(prompt_, DatabaseFailureText(kCustomKeyDbName));
  if (clock_key_db.IsOpen()) {
    // The file can open and still lack the table, hence a flag of its own.
    clock_key_table_present = clock_key_db.TableExists("SetKeyTimer_tb");
    if (!clock_key_table_present) ShowIoError(prompt_, DatabaseFailureText(kKeyTimerDbName));
  }
}

void KeytoolData::Close() {
  custom_keys.Close();
  clock_key_table_present = false;
  clock_key_db.Close();
}

}  // namespace keytool
