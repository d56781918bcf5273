/*
 * Checks the exports that work on single bytes: joining and splitting a 32-bit value, moving and
 * combining bits, and passing two characters to and from integers. The bit helpers share one
 * table, as they all have the same signature. Arguments wider than a byte appear throughout, to
 * fix that only their low eight bits count.
 */
#include "qorv_ex_common.h"

#include <gtest/gtest.h>

namespace {

TEST(LongToByteTest, SplitsLittleEndianAndByteToLongJoins) {
  unsigned char b[4];
  LongToByte(-2, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(ByteToLong(b[0], b[1], b[2], b[3]), -2);

  LongToByte(0x12345678, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(ByteToLong(b[0], b[1], b[2], b[3]), 0x12345678);
  EXPECT_EQ(b[0], 0x78);
  LongToByte(1, nullptr, &b[1], nullptr, nullptr);  // missing outputs are skipped
  // Byte 1 held 0x56 from the call before, so the zero proves that it was written although its
  // neighbours were null.
  EXPECT_EQ(b[1], 0);
}

TEST(ByteToLongTest, OnlyTheLowByteOfEachArgumentCounts) {
  EXPECT_EQ(ByteToLong(0x1FF, 0, 0, 0), 255);
  // The arguments count as 0x00, 0x01, 0xFF and 0x7F, lowest byte first.
  EXPECT_EQ(ByteToLong(0, 0x101, -1, 0x7F), 0x7FFF0100);
}

struct BitCase {
  const char* name;
  int (*fn)(int, int);
  int a;
  int b;
  int result;
};

void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }

class BitHelperTest : public ::testing::TestWithParam<BitCase> {};

TEST_P(BitHelperTest, GivesTheByteResult) {
  const auto& c = GetParam();
  EXPECT_EQ(c.fn(c.a, c.b), c.result);
}

// The c_ forms rotate and the others shift: 0x81 moved left by 1 gives 0x03 with the top bit
// brought round, and 0x02 with it lost. A count of -1 acts as 7, and rotating right by 7 equals
// rotating left by 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitHelperTest,
    ::testing::Values(
        BitCase{"c_lmove_81_by_1", c_lmove, 0x81, 1, 0x03}, BitCase{"c_rmove_81_by_1", c_rmove, 0x81, 1, 0xC0},
        BitCase{"lmove_81_by_1", lmove, 0x81, 1, 0x02}, BitCase{"rmove_81_by_1", rmove, 0x81, 1, 0x40},
        BitCase{"c_lmove_by_0", c_lmove, 0xA5, 0, 0xA5}, BitCase{"c_lmove_by_8", c_lmove, 0xA5, 8, 0xA5},
        BitCase{"c_rmove_by_8", c_rmove, 0xA5, 8, 0xA5}, BitCase{"c_lmove_high_bits", c_lmove, 0x1F0, 4, 0x0F},
        BitCase{"lmove_by_7", lmove, 0x03, 7, 0x80}, BitCase{"rmove_by_7", rmove, 0x80, 7, 0x01},
        // Counts out of range are taken modulo 8.
        BitCase{"c_lmove_by_9", c_lmove, 0x81, 9, 0x03}, BitCase{"c_rmove_by_minus_1", c_rmove, 0x81, -1, 0x03},
        BitCase{"lmove_by_8", lmove, 0x81, 8, 0x81}, BitCase{"lmove_by_33", lmove, 0x81, 33, 0x02},
        BitCase{"rmove_by_minus_7", rmove, 0x80, -7, 0x40}, BitCase{"rmove_by_int_min", rmove, 0x80, INT32_MIN, 0x80},
        BitCase{"b_and", b_and, 0x1F0, 0x3C, 0x30}, BitCase{"b_or", b_or, 0x1F0, 0x0F, 0xFF},
        BitCase{"b_xor", b_xor, 0x1F0, 0x0F, 0xFF}, BitCase{"b_xor_negative", b_xor, -1, 0x0F, 0xF0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Itos2Test, WritesTwoBytesWithoutTerminator) {
  char out[3] = {'x', 'x', 'x'};
  // Only the low byte of 0x141 is kept, which is 0x41, the letter A.
  EXPECT_EQ(itos_2(0x141, 'B', out), 0);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[1], 'B');
  EXPECT_EQ(out[2], 'x');
}

TEST(Stoi2Test, TakesUpToTheFirstTwoCharacters) {
  const std::tuple<const char*, int, int> cases[] = {
      {"", 0, 0}, {"A", 0x41, 0}, {"AB", 0x41, 0x42}, {"ABC", 0x41, 0x42}, {"\xc4\xe3", 0xC4, 0xE3}, {nullptr, 0, 0}};
  for (const auto& [text, first, second] : cases) {
    // The 0x55 start values show that both outputs are written in each case, with 0 for a missing
    // character or null text.
    unsigned char o1 = 0x55, o2 = 0x55;
    EXPECT_EQ(stoi_2(text, &o1, &o2), 0);
    EXPECT_EQ(o1, first);
    EXPECT_EQ(o2, second);
  }
}

TEST(Stoi2Test, ReversesItos2) {
  // itos_2 adds no terminator, so the zeroed third byte ends the string for stoi_2.
  char text[3] = {};
  itos_2(0xC8, 0x7F, text);
  unsigned char a = 0, b = 0;
  stoi_2(text, &a, &b);
  EXPECT_EQ(a, 0xC8);
  EXPECT_EQ(b, 0x7F);
}

}  // namespace
