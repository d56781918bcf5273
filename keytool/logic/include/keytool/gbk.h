// Text in the system code page (GBK) and UTF-8, as the platform converts it: what does not
// convert becomes U+FFFD towards UTF-8 (also a lead byte at the end) and "?" towards GBK.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// The GBK of utf8, a text that keytool showed of the bytes `shown` and that may have been
// edited since: `shown` itself while utf8 is still what they show, so that a text written
// back unchanged changes no byte, not even where a byte is no whole character (a character
// cut by a read, shown as U+FFFD); else utf8 converted.
std::string Utf8ToGbk(std::string_view utf8, std::string_view shown);

}  // namespace keytool
