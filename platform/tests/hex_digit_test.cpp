/*
 * Checks hex_digit against a table: digits and letters of either case give 0 to 15, while the
 * characters bordering each range, among others, give -1.
 */
#include "platform/hex_digit.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigit, ReadsEitherCaseAndNothingElse) {
  const std::pair<char, int> cases[] = {
      {'0', 0},   {'9', 9},   {'a', 10},  {'f', 15},  {'A', 10},       {'F', 15},
      {'/', -1},  {':', -1},  {'@', -1},  {'G', -1},  {'`', -1},       {'g', -1},
      {' ', -1},  {'\0', -1}, {'x', -1},  {'\xC1', -1} /* 'A' | 0x80 */, {'\xE1', -1} /* 'a' | 0x80 */,
  };
  for (const auto& [c, value] : cases) EXPECT_EQ(platform::hex_digit(c), value) << int(c);
}

}  // namespace
