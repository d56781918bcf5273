// Text in the system code page (GBK) and UTF-8.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace keytool {

std::string GbkToUtf8(std::string_view gbk);
// Characters that GBK cannot hold become "?".
std::string Utf8ToGbk(std::string_view utf8);

// The longest start of text of at most max_bytes bytes that does not end inside a
// double-byte character.
std::string_view CutGbk(std::string_view text, std::size_t max_bytes);

}  // namespace keytool
