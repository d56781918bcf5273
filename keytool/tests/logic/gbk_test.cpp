#include "keytool/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace keytool {
namespace {

// What keytool shows of bytes that are not whole GBK characters, and what it writes of
// UTF-8 that is cut off: one replacement each, never nothing.
TEST(Gbk, BytesThatAreNoCharacterAreShownAsReplacements) {
  const std::pair<std::string, std::string> to_utf8[] = {
      {"\xC4\xE3\xBA", "你\uFFFD"},  // key memory read up to a lead byte
      {"\x81", "\uFFFD"},
      {"a\x81" "0b", "a\uFFFD" "0b"},  // a lead byte before a byte that is no trail byte
      {"\x81\x7F\xC4\xE3", "\uFFFD\x7F你"},
      {"\xC4\xE3\xBA\xC3", "你好"},
  };
  for (const auto& [gbk, utf8] : to_utf8) EXPECT_EQ(GbkToUtf8(gbk), utf8) << gbk;
  EXPECT_EQ(Utf8ToGbk("你\xE5\xA5"), "\xC4\xE3?");  // a character cut off at the end
  EXPECT_EQ(Utf8ToGbk("你好한"), "\xC4\xE3\xBA\xC3?");
}

}  // namespace
}  // namespace keytool
