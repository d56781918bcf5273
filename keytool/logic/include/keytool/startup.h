// The start-up decisions of the data module: keytool does not run from an optical disc,
// and both database files must exist in the program folder and be writable.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace keytool {

class UserPrompt;

using CdRomTest = std::function<bool(const std::string& folder)>;

// 0 when start-up may go on; kRunFromCdRom (shown with ShowError) when app_dir is on a
// CD-ROM; kFileUnreadable (shown in the "错误" box) when a database file is missing or
// cannot be made writable (result_codes.h). Both database files are made owner-only.
std::int32_t CheckStartup(const std::string& app_dir, UserPrompt& prompt, const CdRomTest& is_cd_rom);

// "操作文件出错，“Key_DB2.mdb、SN_29.mdb”文件不存在或不能为只读，程序即将结束！"
std::string DatabaseMissingText();

}  // namespace keytool
