// Text in the system code page (GBK) and UTF-8, as the platform converts it: what does not
// convert becomes U+FFFD towards UTF-8 (also a lead byte at the end) and "?" towards GBK.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace keytool
