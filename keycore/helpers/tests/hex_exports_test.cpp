/*
 * Checks the two exported hex conversions, bytes to text and text to bytes, with filler bytes in
 * the buffers to show where writing stops.
 */
#include "qorv_ex_common.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ByteArrayToStringTest, WritesTwoLowerCaseDigitsPerByte) {
  const unsigned char bytes[] = {0x0A, 0xFF};
  char out[8];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(ByteArrayToString(bytes, out, 2), 0);
  EXPECT_STREQ(out, "0aff");
  // Two bytes take four digits and a terminator at out[4], so the filler from out[5] on must
  // survive.
  EXPECT_EQ(out[5], 'x');
}

TEST(ByteArrayToStringTest, LengthBelowOneGivesEmptyTextAndTheLength) {
  for (int len : {0, -3}) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(ByteArrayToString(nullptr, out, len), len);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'x');  // a one-byte buffer suffices
  }
}

TEST(StringToByteArrayTest, ReadsPairsAndAnOddEnd) {
  unsigned char out[4] = {0, 0, 0, 0x55};
  // The return value is the last byte stored, not a count or a status.
  EXPECT_EQ(StringToByteArray("0AfF", out), 0xFF);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0);

  // An odd last digit becomes a byte of its own: "ABC" gives 0xAB, then 0x0C.
  EXPECT_EQ(StringToByteArray("ABC", out), 0x0C);
  EXPECT_EQ(out[0], 0xAB);
  EXPECT_EQ(out[1], 0x0C);
  EXPECT_EQ(out[3], 0x55);
}

TEST(StringToByteArrayTest, EmptyTextGivesZeroAndWritesNothing) {
  unsigned char out[1] = {0x55};
  EXPECT_EQ(StringToByteArray("", out), 0);
  EXPECT_EQ(out[0], 0x55);
  EXPECT_EQ(StringToByteArray(nullptr, out), 0);
}

}  // namespace
