/*
 * Checks the memory layout and ownership of BSTRs, then their conversion to and from code page
 * 936. Strings from the allocation functions are adopted by UniqueBstr, which frees them at the
 * end of each test, and the layout is read straight from memory beside what the length functions
 * report.
 */
#include "com/bstr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "com/bstr_text.h"

namespace {

using com::BSTR;
using com::UniqueBstr;

// Reads the four bytes just before the text, which hold its length in bytes without the
// terminator: 6 for "abc". The argument must not be null.
std::uint32_t prefix_of(BSTR b) {
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(b) - 4, 4);
  return bytes;
}

TEST(Bstr, AllocStringCopiesTextWithLengthPrefixAndTerminator) {
  auto b = UniqueBstr::adopt(com::SysAllocString(u"abc"));
  ASSERT_NE(b.get(), nullptr);
  EXPECT_EQ(com::SysStringLen(b.get()), 3u);
  EXPECT_EQ(com::SysStringByteLen(b.get()), 6u);
  EXPECT_EQ(prefix_of(b.get()), 6u);
  EXPECT_EQ(b.view(), u"abc");
  EXPECT_EQ(b.get()[3], u'\0');
}

TEST(Bstr, AllocStringLenKeepsEmbeddedZerosAndZeroFillsWithoutText) {
  // The length is passed explicitly because a scan for the terminator would stop after "a".
  auto with_zero = UniqueBstr::adopt(com::SysAllocStringLen(u"a\0b", 3));
  EXPECT_EQ(com::SysStringLen(with_zero.get()), 3u);
  EXPECT_EQ(with_zero.view(), std::u16string_view(u"a\0b", 3));

  auto blank = UniqueBstr::adopt(com::SysAllocStringLen(nullptr, 4));
  ASSERT_NE(blank.get(), nullptr);
  EXPECT_EQ(blank.view(), std::u16string_view(u"\0\0\0\0", 4));
  EXPECT_EQ(blank.get()[4], u'\0');
}

TEST(Bstr, NullAndEmpty) {
  EXPECT_EQ(com::SysAllocString(nullptr), nullptr);
  EXPECT_EQ(com::SysStringLen(nullptr), 0u);
  com::SysFreeString(nullptr);
  auto empty = UniqueBstr::adopt(com::SysAllocString(u""));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(com::SysStringLen(empty.get()), 0u);
}

TEST(Bstr, RefusesLengthsBeyondThePrefix) {
  // 0x80000000 characters take 2^32 bytes, one more than the 32-bit prefix can hold; cut to 32
  // bits the size would be 0.
  EXPECT_EQ(com::SysAllocStringLen(nullptr, 0x80000000u), nullptr);
  EXPECT_EQ(com::SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, UniqueBstrOutFreesTheOldString) {
  UniqueBstr b(u"first");
  *b.out() = com::SysAllocString(u"second");
  EXPECT_EQ(b.view(), u"second");
  UniqueBstr moved = std::move(b);
  // Moving hands over the pointer and leaves null behind, so the string is freed once.
  EXPECT_EQ(b.get(), nullptr);
  EXPECT_EQ(moved.view(), u"second");
}

TEST(BstrText, ConvertsBetweenGbkAndUtf16) {
  const char gbk[] = "\xC6\xE4\xCB\xFC\xB4\xED\xCE\xF3\xA1\xA3";  // 其它错误。
  auto b = UniqueBstr::adopt(com::bstr_from_ansi(gbk));
  EXPECT_EQ(b.view(), u"\u5176\u5B83\u9519\u8BEF\u3002");
  EXPECT_EQ(com::ansi_from_bstr(b.get()), gbk);
  auto ascii = UniqueBstr::adopt(com::bstr_from_ansi("a=b+1"));
  EXPECT_EQ(ascii.view(), u"a=b+1");
}

// What code page 936 has beyond GBK comes back as the same bytes: single bytes, user-defined
// areas, codes that GBK leaves unassigned.
TEST(BstrText, EveryCharacterOfTheCodePageComesBackAsItsBytes) {
  for (const char* ansi : {"\x80", "\xFF", "\xAA\xA1", "\xFE\xFE", "\xA1\x40", "\xA2\xE3", "\xA6\xD9", "\xFE\x51"}) {
    auto b = UniqueBstr::adopt(com::bstr_from_ansi(ansi));
    // Each code, of one byte or two, must become exactly one UTF-16 unit.
    EXPECT_EQ(com::SysStringLen(b.get()), 1u) << ansi;
    EXPECT_EQ(com::ansi_from_bstr(b.get()), ansi);
  }
}

TEST(BstrText, NullIsEmptyAndTextEndsAtTheFirstZero) {
  EXPECT_EQ(com::ansi_from_bstr(nullptr), "");
  // The BSTR holds five characters, but the conversion to bytes stops at the embedded zero after
  // "ab".
  UniqueBstr b(std::u16string_view(u"ab\0cd", 5));
  EXPECT_EQ(com::ansi_from_bstr(b.get()), "ab");
  auto empty = UniqueBstr::adopt(com::bstr_from_ansi(""));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(com::SysStringLen(empty.get()), 0u);
}

}  // namespace
