// Text in the system code page (GBK) and UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

std::string GbkToUtf8(std::string_view gbk);
// Characters that GBK cannot hold become "?".
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace keytool
