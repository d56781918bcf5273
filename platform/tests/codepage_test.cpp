#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/gbk_text.h"
#include "testsupport/scratch_dir.h"

namespace {

struct Text {
  std::string gbk;
  std::string utf8;
  std::u16string utf16;
};

const Text kTexts[] = {
    {"", "", u""},
    {"Port 3001\r\n", "Port 3001\r\n", u"Port 3001\r\n"},
    {"\xBE\xAF\xB8\xE6", "警告", u"警告"},
    {"\xCC\xE1\xCA\xBE", "提示", u"提示"},
    {"\xB4\xED\xCE\xF3\xA3\xBA\xB6\xCB\xBF\xDA"
     "3001",
     "错误：端口3001", u"错误：端口3001"},
    {"\x80", "€", u"€"},  // the euro sign of code page 936
};

TEST(Codepage, ConvertsBothWays) {
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text.utf8);
    EXPECT_EQ(platform::gbk_to_utf8(text.gbk), text.utf8);
    EXPECT_EQ(platform::utf8_to_gbk(text.utf8), text.gbk);
    EXPECT_EQ(platform::gbk_to_utf16(text.gbk), text.utf16);
    EXPECT_EQ(platform::utf16_to_gbk(text.utf16), text.gbk);
    EXPECT_EQ(platform::utf8_to_utf16(text.utf8), text.utf16);
  }
}

TEST(Codepage, LongTextsConvertWhole) {
  std::string gbk, utf8;
  for (int i = 0; i < 5000; ++i) {
    gbk += "\xBE\xAF\xB8\xE6-";
    utf8 += "警告-";
  }
  EXPECT_EQ(platform::gbk_to_utf8(gbk), utf8);
  EXPECT_EQ(platform::utf8_to_gbk(utf8), gbk);
}

// Code page 936 beyond GBK as glibc has it: the single bytes, the user-defined areas and the
// codes GBK leaves unassigned, each one character both ways.
TEST(Codepage, FollowsCodePage936BothWays) {
  struct Case {
    std::string gbk;
    char16_t unit;
  };
  const Case cases[] = {
      {"\x80", 0x20AC}, {"\xFF", 0xF8F5},                            // single bytes
      {"\xAA\xA1", 0xE000}, {"\xAF\xFE", 0xE233},                     // user-defined, first area
      {"\xF8\xA1", 0xE234}, {"\xFE\xFE", 0xE4C5},                     // second area
      {"\xA1\x40", 0xE4C6}, {"\xA7\xA0", 0xE765},                     // third area
      {"\xA2\xAB", 0xE766}, {"\xA2\xE3", 0xE76C}, {"\xA6\xD9", 0xE78D},  // unassigned in GBK
      {"\xA8\xBC", 0xE7C7}, {"\xFE\x51", 0xE816}, {"\xD7\xFA", 0xE810},
      {"\x81\x40", 0x4E02}, {"\xA1\xA4", 0x00B7}, {"\xA1\xAA", 0x2014}, {"\xFE\x4F", 0xFA29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(c.unit));
    const std::u16string utf16(1, c.unit);
    const std::string utf8 = platform::utf16_to_utf8(utf16);
    EXPECT_EQ(platform::gbk_to_utf16(c.gbk), utf16);
    EXPECT_EQ(platform::gbk_to_utf8(c.gbk), utf8);
    EXPECT_EQ(platform::utf16_to_gbk(utf16), c.gbk);
    EXPECT_EQ(platform::utf8_to_gbk(utf8), c.gbk);
  }
  EXPECT_EQ(platform::utf16_to_gbk(u"\u20AC"), "\x80");  // never A2E3
  const std::string memory = "AB\xFF\xFF\x80" "C\xC4\xE3";
  EXPECT_EQ(platform::gbk_to_utf8(memory), "AB\uF8F5\uF8F5€C你");
  EXPECT_EQ(platform::utf8_to_gbk(platform::gbk_to_utf8(memory)), memory);
}

// Every lead byte with every trail byte is one character of its own, which gives the same
// two bytes back.
TEST(Codepage, EveryTwoByteCodeConvertsBackToItself) {
  std::set<char16_t> seen;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string utf16 = platform::gbk_to_utf16(gbk);
      ASSERT_EQ(utf16.size(), 1u) << std::hex << lead << trail;
      EXPECT_NE(utf16[0], 0xFFFD) << std::hex << lead << trail;
      EXPECT_TRUE(seen.insert(utf16[0]).second) << std::hex << lead << trail;
      EXPECT_EQ(platform::utf16_to_gbk(utf16), gbk) << std::hex << lead << trail;
    }
  }
  EXPECT_EQ(seen.size(), 126u * 190u);
}

TEST(Codepage, InvalidGbkBecomesReplacementCharacters) {
  const Text cases[] = {
      {"\x81", "\uFFFD", u"\uFFFD"},
      {"a\x81"
       "0b",
       "a\uFFFD"
       "0b",
       u"a\uFFFD0b"},                             // a byte that is no trail byte
      {"\xBE\xAF\x81", "警\uFFFD", u"警\uFFFD"},  // a lead byte at the end
      {"\x81 b", "\uFFFD b", u"\uFFFD b"},        // a lead byte without a valid trail byte
      {"\x81\x7F\x81\xFF\xBE\xAF", "\uFFFD\x7F\uFFFD\uF8F5警", u"\uFFFD\x7F\uFFFD\uF8F5警"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(platform::gbk_to_utf8(c.gbk), c.utf8);
    EXPECT_EQ(platform::gbk_to_utf16(c.gbk), c.utf16);
  }
}

TEST(Codepage, WhatGbkLacksBecomesOneQuestionMarkEach) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"한", "?"},     // Hangul is not in GBK
      {"a😀b", "a?b"},  // nor is anything beyond the BMP
      {"\uE865\uF8F4", "??"},  // private-use characters that code page 936 leaves out
      {"\uFFFD", "?"},
      {"\xFF"
       "x",
       "?x"},                       // a malformed byte
      {"\xC0\xAF", "??"},           // an overlong form
      {"\xED\xA0\x80", "???"},      // an encoded surrogate
      {"警\xE5\x91", "\xBE\xAF?"},  // cut off at the end
      {"\xE5\x91"
       "告",
       "??\xB8\xE6"},  // cut off in the middle: each byte
  };
  for (const auto& c : cases) EXPECT_EQ(platform::utf8_to_gbk(c.utf8), c.gbk) << c.utf8;

  struct Case16 {
    std::u16string utf16;
    std::string gbk;
  };
  const Case16 cases16[] = {
      {u"a😀b", "a?b"},
      {std::u16string{u'a', char16_t(0xD800), u'b'}, "a?b"},   // unpaired high surrogate
      {std::u16string{char16_t(0xDC00), u'b'}, "?b"},          // unpaired low surrogate
      {std::u16string{u'警', char16_t(0xD800)}, "\xBE\xAF?"},  // at the end
  };
  for (const auto& c : cases16) EXPECT_EQ(platform::utf16_to_gbk(c.utf16), c.gbk);
}

TEST(Codepage, Utf8IsCheckedAndMadeFromUtf16) {
  const std::pair<std::string, bool> checks[] = {
      {"", true},           {"ascii", true},      {"工程😀", true},
      {"\xB9\xA4", false},  // GBK
      {"\xC0\xAF", false},  // an overlong form
      {"\xED\xA0\x80", false},  // an encoded surrogate
      {"\xE5\x91", false},  // cut off
  };
  for (const auto& [text, valid] : checks) EXPECT_EQ(platform::is_valid_utf8(text), valid) << text;

  EXPECT_EQ(platform::utf16_to_utf8(u"工程😀/a"), "工程😀/a");
  EXPECT_EQ(platform::utf16_to_utf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\uFFFDb");
  EXPECT_EQ(platform::utf8_to_utf16("工程😀/a"), u"工程😀/a");
  EXPECT_EQ(platform::utf8_to_utf16("a\xC0\xAF" "b"), u"a\uFFFD\uFFFDb");  // each malformed byte
}

TEST(Codepage, OtherCharsets) {
  EXPECT_EQ(platform::gbk_to_charset("ok \xBE\xAF\xB8\xE6", "ASCII"), "ok ??");
  EXPECT_EQ(platform::gbk_to_charset("\xBE\xAF\xB8\xE6", "GB18030"), "\xBE\xAF\xB8\xE6");
  EXPECT_EQ(platform::gbk_to_charset("\xBE\xAF\xB8\xE6", "no-such-charset"), "警告");
}

TEST(Codepage, LocaleCharsetOfAProgramThatChoseNoneFollowsTheEnvironment) {
  {
    testsupport::ScopedEnv all("LC_ALL", "C.UTF-8");
    EXPECT_EQ(platform::locale_charset(), "UTF-8");
    EXPECT_EQ(platform::gbk_to_locale("\xBE\xAF\xB8\xE6"), "警告");
  }
  {
    testsupport::ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(platform::locale_charset(), "UTF-8");
  }
}

TEST(Codepage, CutsNeverSplitADoubleByteCharacter) {
  struct Cut {
    const char* name;
    std::string text;
    std::size_t max;
    std::string cut;
  };
  const Cut cases[] = {
      {"short enough", "ab\xBE\xAF", 4, "ab\xBE\xAF"},
      {"between characters", "\xBE\xAF\xB8\xE6", 2, "\xBE\xAF"},
      {"inside a character", "a\xBE\xAF\xB8\xE6", 4, "a\xBE\xAF"},
      {"trail byte that looks like a letter", "\x81\x41\x42", 1, ""},
      {"lead byte at the very end", "ab\x81", 3, "ab\x81"},
      {"0xFF leads nothing", "\xFF\xFF\xFF", 2, "\xFF\xFF"},
      {"nothing at all", "\xBE\xAF", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::cut_gbk(c.text, c.max), c.cut) << c.name;
}

TEST(Codepage, GbkTextsAreConvertedOnceForEveryThread) {
  const platform::GbkText text{"警告：端口3001"};
  EXPECT_EQ(text.utf8(), "警告：端口3001");
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  for (auto& address : seen) threads.emplace_back([&] { address = text.c_str(); });
  for (auto& t : threads) t.join();
  for (const char* address : seen) EXPECT_EQ(address, seen.front());
  EXPECT_EQ(text.gbk(), "\xBE\xAF\xB8\xE6\xA3\xBA\xB6\xCB\xBF\xDA" "3001");
}

// The table towards GBK is made on the first call, which may come from several threads at once.
TEST(Codepage, ConvertsOnSeveralThreadsFromTheFirstCall) {
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&result] { result = platform::utf8_to_gbk("警告\uE000€"); });
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, "\xBE\xAF\xB8\xE6\xAA\xA1\x80");
}

}  // namespace
