/*
 * Decides whether the program may go on, and shows the reason itself if not. A CD-ROM folder is
 * refused before a file is touched; then both database files must accept owner-only permissions.
 * Only 0 means go on.
 */
#include "keytool/startup.h"

#include "keytool/file_ops.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"
#include "keytool/result_codes.h"

namespace keytool {

std::string DatabaseMissingText() {
  return std::string("操作文件出错，“") + kCustomKeyDbName + "、" + kKeyTimerDbName +
         "”文件不存在或不能为只读，程序即将结束！";
}

// app_dir is joined to the file names as it stands, so it must end in a slash.
std::int32_t CheckStartup(const std::string& app_dir, UserPrompt& prompt, const CdRomTest& is_cd_rom) {
  if (is_cd_rom(app_dir)) {
    ShowError(prompt, kRunFromCdRom);
    return kRunFromCdRom;
  }
  // Both files are tried before either verdict, as the two attribute calls are.
  const bool keys_ok = MakeOwnerOnly(app_dir + kCustomKeyDbName);
  const bool timer_ok = MakeOwnerOnly(app_dir + kKeyTimerDbName);
  if (!keys_ok || !timer_ok) {
    prompt.Ask({"错误", DatabaseMissingText(), PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok});
    return kFileUnreadable;
  }
  return 0;
}

}  // namespace keytool
