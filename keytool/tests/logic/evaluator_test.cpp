/*
 * Runs single statements and comma-separated lists on four byte registers and compares the
 * returned code and the registers afterwards. A single statement that fails leaves the registers
 * as they were, while a list that fails leaves random values in them. The last test covers the
 * walker that cuts a list into its items.
 */
#include "keytool/evaluator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>

#include "keytool/instruction_list.h"

namespace keytool {
namespace {

using Regs = std::array<std::uint8_t, 4>;

struct EvalCase {
  Regs before;
  std::string statement;
  int result;
  // All four registers are given, so a case also fails when a register other than the destination
  // changes.
  Regs after;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// statement instead of dumping its bytes.
void PrintTo(const EvalCase& c, std::ostream* out) { *out << '"' << c.statement << '"'; }

class Evaluate : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Evaluate, WritesOnlyTheDestination) {
  const EvalCase& c = GetParam();
  Regs r = c.before;
  EXPECT_EQ(EvaluateExpression(r[0], r[1], r[2], r[3], c.statement), c.result);
  EXPECT_EQ(r, c.after);
}

// Results keep their low eight bits: 300 gives 300 - 256 = 44, and 3 - 5 gives 254. A rotation by
// 9 equals one by 1, so 0x81 becomes 0x03, and ~ is the remainder. A zero divisor gives -2;
// statements that cannot be read give -1.
INSTANTIATE_TEST_SUITE_P(
    Statements, Evaluate,
    ::testing::Values(
        EvalCase{{0, 2, 3, 0}, "a=b+c", 0, {5, 2, 3, 0}},
        EvalCase{{0, 0, 0, 0}, "A=300", 0, {44, 0, 0, 0}},
        EvalCase{{0, 1, 0, 0}, "A=B+300", 0, {45, 1, 0, 0}},
        EvalCase{{0, 0, 0, 0}, "A=200+100", 0, {44, 0, 0, 0}},
        EvalCase{{0, 0, 0, 0}, "A=16*16", 0, {0, 0, 0, 0}},
        EvalCase{{0, 0, 0, 0}, "A=7/2", 0, {3, 0, 0, 0}},
        EvalCase{{0, 0, 0, 0}, "A=7~2", 0, {1, 0, 0, 0}},
        EvalCase{{9, 4, 0, 0}, "A=B/0", -2, {9, 4, 0, 0}},
        EvalCase{{9, 4, 0, 0}, "A=B~0", -2, {9, 4, 0, 0}},
        EvalCase{{0, 0x81, 0, 0}, "A=B<9", 0, {0x03, 0x81, 0, 0}},
        EvalCase{{0, 0x01, 0, 0}, "A=B>1", 0, {0x80, 0x01, 0, 0}},
        EvalCase{{0, 1, 0, 0}, "A=B+0X10", 0, {17, 1, 0, 0}},
        EvalCase{{0, 5, 3, 0}, "d=b-c", 0, {0, 5, 3, 2}},
        EvalCase{{0, 3, 5, 0}, "d=b-c", 0, {0, 3, 5, 254}},
        EvalCase{{0, 0xF0, 0x3C, 0}, "a=b&c", 0, {0x30, 0xF0, 0x3C, 0}},
        EvalCase{{0, 0xF0, 0x3C, 0}, "a=b|c", 0, {0xFC, 0xF0, 0x3C, 0}},
        EvalCase{{0, 0xF0, 0x3C, 0}, "a=b^c", 0, {0xCC, 0xF0, 0x3C, 0}},
        EvalCase{{1, 2, 3, 4}, "A=BC", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=B+CD", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=B+", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "E=1", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A:1", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=B%1", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=B+1X", -1, {1, 2, 3, 4}},
        EvalCase{{1, 2, 3, 4}, "A=99999999999", -1, {1, 2, 3, 4}}));

// Each statement sees what the one before wrote: A becomes 5, B copies that 5, and C adds them to
// 10.
TEST(EvaluateList, RunsStatementsInOrder) {
  Regs r{0, 0, 0, 0};
  EXPECT_EQ(EvaluateExpressionList(r[0], r[1], r[2], r[3], "A=5,B=A,C=A+B"), 0);
  EXPECT_EQ(r, (Regs{5, 5, 10, 0}));
}

TEST(EvaluateList, AFailureRandomisesAllRegistersAndGivesItsCode) {
  // An empty list and an empty item at the end or in the middle give -1. In the last list a=200 is
  // valid, and the code comes from the second statement.
  const std::pair<std::string, int> cases[] = {
      {"", -1}, {"a=1,", -1}, {"a=1,,b=2", -1}, {"a=200,b=c/0", -2}};
  for (const auto& [list, code] : cases) {
    // Random values lie in 0 to 254, so 255 everywhere after a run means nothing changed.
    bool all_255 = true;
    for (int run = 0; run < 5 && all_255; ++run) {
      Regs r{255, 255, 255, 255};
      EXPECT_EQ(EvaluateExpressionList(r[0], r[1], r[2], r[3], list), code) << list;
      // Every register starts at 255, outside the random range, so a single register left
      // untouched fails here.
      for (std::uint8_t v : r) EXPECT_LE(v, 254) << list;
      all_255 = r == Regs{255, 255, 255, 255};
    }
    EXPECT_FALSE(all_255) << list;
  }
}

// The position counts from 1 and is carried from call to call. Two commas in a row yield an empty
// item instead of being skipped, and true comes together with the last item, not after it.
TEST(NextListItem, WalksItemsAndReportsTheEnd) {
  std::size_t pos = 1;
  std::string item;
  EXPECT_FALSE(NextListItem("a=1,,b", item, pos));
  EXPECT_EQ(item, "a=1");
  EXPECT_FALSE(NextListItem("a=1,,b", item, pos));
  EXPECT_EQ(item, "");
  EXPECT_TRUE(NextListItem("a=1,,b", item, pos));
  EXPECT_EQ(item, "b");
}

}  // namespace
}  // namespace keytool
