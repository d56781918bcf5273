// The system's "ANSI" code page is GBK (CP936).
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);
// GBK text to the encoding of the current locale (for the terminal).
std::string gbk_to_locale(std::string_view gbk);
std::u16string gbk_to_utf16(std::string_view gbk);
std::string utf16_to_gbk(std::u16string_view utf16);

}  // namespace platform
