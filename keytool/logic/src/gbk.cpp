#include "keytool/gbk.h"

#include "platform/codepage.h"

namespace keytool {

std::string GbkToUtf8(std::string_view gbk) { return platform::gbk_to_utf8(gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return platform::utf8_to_gbk(utf8); }

std::string Utf8ToGbk(std::string_view utf8, std::string_view shown) {
  // A replacement stands for bytes that no character gives back, so only the text as a
  // whole tells which bytes it was shown of.
  if (utf8 == GbkToUtf8(shown)) return std::string(shown);
  return Utf8ToGbk(utf8);
}

}  // namespace keytool
