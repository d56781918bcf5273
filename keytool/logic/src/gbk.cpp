#include "keytool/gbk.h"

#include "platform/codepage.h"

namespace keytool {

std::string GbkToUtf8(std::string_view gbk) { return platform::gbk_to_utf8(gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return platform::utf8_to_gbk(utf8); }

}  // namespace keytool
