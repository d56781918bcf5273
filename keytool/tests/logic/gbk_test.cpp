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

// A text that keytool shows of bytes and writes back unchanged writes those bytes, also
// where they show as a replacement; an edited text is converted.
TEST(Gbk, ATextWrittenBackUnchangedGivesTheBytesItWasShownOf) {
  struct Case {
    std::string shown;    // the bytes read
    std::string written;  // the text written (UTF-8)
    std::string bytes;
  };
  const std::string memory = "AB\xFF\xFF\x80" "C\xC4\xE3\xBA";
  const Case cases[] = {
      {memory, "AB\uF8F5\uF8F5€C你\uFFFD", memory},                   // unchanged
      {"\xC4\xE3\xBA", "你\uFFFD", "\xC4\xE3\xBA"},                  // a character cut by the read
      {"\x81" "0\x82", "\uFFFD" "0\uFFFD", "\x81" "0\x82"},          // bytes that no character covers
      {"\xC4\xE3\xBA", "你\uFFFD!", "\xC4\xE3?!"},                   // edited
      {"\xC4\xE3\xBA", "你", "\xC4\xE3"},
      {"", "你好", "\xC4\xE3\xBA\xC3"},                               // nothing read
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToGbk(c.written, c.shown), c.bytes) << c.written;
}

}  // namespace
}  // namespace keytool
