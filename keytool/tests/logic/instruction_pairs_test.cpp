/*
 * Checks the random pairs of statement lists, one for the key and one for the software, that
 * together compute a single operation or restore the registers. Scripted numbers pin down which
 * draw leads to which step, and the evaluator then runs many truly random pairs to show that the
 * two lists fit together. Steps are drawn with their undo step, and the lists are built from these
 * two tables.
 */
#include "keytool/instruction_pairs.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "keytool/evaluator.h"
#include "scripted_numbers.h"

namespace keytool {
namespace {

using testing::ScriptedNumbers;

// Keeps empty items, and what follows the last comma is always added, so an empty list gives one
// empty item.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(list.substr(start, comma - start));
  items.push_back(list.substr(start));
  return items;
}

using Registers = std::array<std::uint8_t, 4>;

// Works on a copy of the registers, so the caller's start values stay usable and calls can be
// nested to run one list after another.
Registers Evaluate(Registers r, const std::string& list) {
  EXPECT_EQ(EvaluateExpressionList(r[0], r[1], r[2], r[3], list), 0) << list;
  return r;
}

TEST(RandomSteps, TableRowsOnRegisterA) {
  // Rows 0, 4, 2, 5, 6, 7 (constant 254), 9, 11 (constant 0).
  ScriptedNumbers random({0, 4, 2, 5, 6, 7, 254, 9, 11, 0});
  // Index 0 stays empty; the eight steps fill 1 to 8, and an undo step has the same index as the
  // step it reverses.
  StepTable F{}, R{};
  RandomStepsA(F, R, random);
  const StepTable forward = {"", "a=a>1", "a=a^b", "a=a<1", "a=a^c", "a=a^d", "a=a^254", "a=a>1", "a=a^0"};
  // Rotations swap direction, while an XOR with the same operand undoes itself and so appears
  // unchanged.
  const StepTable undo = {"", "a=a<1", "a=a^b", "a=a>1", "a=a^c", "a=a^d", "a=a^254", "a=a<1", "a=a^0"};
  EXPECT_EQ(F, forward);
  EXPECT_EQ(R, undo);
  // Steps from 0 to 11, constants from 0 to 254.
  EXPECT_EQ(random.ranges, (std::vector<std::uint32_t>{12, 12, 12, 12, 12, 12, 255, 12, 12, 255}));
}

TEST(RandomSteps, AStepThatTheOneBeforeUndoesOrRepeatsIsDrawnAgain) {
  // After a=a>1: a=a<1 (row 3) is drawn again, a second a=a>1 (row 9) stays. After a=a^b:
  // a=a^b again (row 4) is drawn again. After a=a^7: a=a^7 is drawn again with a new draw of
  // both, a=a^8 stays.
  ScriptedNumbers random({1, 3, 9, 4, 4, 2, 8, 7, 8, 7, 8, 8, 0, 5});
  StepTable F{}, R{};
  RandomStepsA(F, R, random);
  // Fourteen draws give these eight steps: the 3, the second 4 and the second pair 8, 7 are
  // discarded, and the two constant steps use two draws each.
  const StepTable forward = {"", "a=a>1", "a=a>1", "a=a^b", "a=a<1", "a=a^7", "a=a^8", "a=a>1", "a=a^c"};
  EXPECT_EQ(F, forward);
}

TEST(RandomSteps, TableRowsOnAllRegisters) {
  ScriptedNumbers random({0, 8, 15, 22, 23, 9, 19, 11, 254, 13});
  StepTable F{}, R{};
  RandomStepsABCD(F, R, random);
  // Rows 11 and 23 take the next number as their constant, so the draws 23, 9 make d=d^9 and 11,
  // 254 make b=b^254.
  const StepTable forward = {"", "a=a>1", "b=b^a", "c=c^a", "d=d^a", "d=d^9", "d=d<1", "b=b^254", "c=c<1"};
  const StepTable undo = {"", "a=a<1", "b=b^a", "c=c^a", "d=d^a", "d=d^9", "d=d>1", "b=b^254", "c=c>1"};
  EXPECT_EQ(F, forward);
  EXPECT_EQ(R, undo);
}

TEST(InstructionSets, TheOperationTakesItsDrawnPlace) {
  struct Case {
    char kind;
    std::uint32_t p;  // drawn from 0 to 7
    const char* key_list;
    const char* soft_list;
  };
  // Steps a>1, a^b, a<1, a^c, a>1, a^d, a<1, a^c (rows 0, 4, 2, 5, 1, 6, 3, 5).
  const Case cases[] = {
      {'&', 0, "a=a&b,a=a^b,a=a<1,a=a^c,a=a>1,a=a^d,a=a<1,a=a^c",
       "a=a&b,a=a^c,a=a>1,a=a^d,a=a<1,a=a^c,a=a>1,a=a^b"},
      {'+', 3, "a=a>1,a=a^b,a=a<1,a=a+b,a=a>1,a=a^d,a=a<1,a=a^c",
       "a=a>1,a=a^b,a=a<1,a=a+b,a=a^c,a=a>1,a=a^d,a=a<1"},
      {'|', 7, "a=a>1,a=a^b,a=a<1,a=a^c,a=a>1,a=a^d,a=a<1,a=a|b",
       "a=a>1,a=a^d,a=a<1,a=a^c,a=a>1,a=a^b,a=a<1,a=a|b"},
  };
  // The operation replaces step p + 1 in the key list. The soft list first undoes the steps before
  // it, last one first, then has the operation, then undoes the steps after it, again from the
  // end. For p = 3 the key begins a>1, a^b, a<1 and the software begins with the reverse, a>1,
  // a^b, a<1, so they cancel around a=a+b.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScriptedNumbers random({0, 4, 2, 5, 1, 6, 3, 5, c.p});
    std::string key, soft;
    GenerateInstructionSets(c.kind, key, soft, random);
    EXPECT_EQ(key, c.key_list);
    EXPECT_EQ(soft, c.soft_list);
    // The place is drawn last, after all the steps.
    EXPECT_EQ(random.ranges.back(), 8u);
  }
}

TEST(InstructionSets, KindFUndoesInReverseAndKindZRepeats) {
  // b=b>1, a=a^b, then six more steps.
  const std::deque<std::uint32_t> script = {6, 2, 12, 18, 0, 3, 15, 21};
  std::string key, soft;
  ScriptedNumbers f_random(script);
  GenerateInstructionSets('f', key, soft, f_random);
  EXPECT_EQ(key, "b=b>1,a=a^b,c=c>1,d=d>1,a=a>1,a=a^c,c=c^a,d=d^c");
  // The order must be reversed because a step may read a register that others change: a=a^b used
  // the rotated b, so it has to be undone before b=b<1 turns b back.
  EXPECT_EQ(soft, "d=d^c,c=c^a,a=a^c,a=a<1,d=d<1,c=c<1,a=a^b,b=b<1");
  ScriptedNumbers z_random(script);
  GenerateInstructionSets('Z', key, soft, z_random);
  EXPECT_EQ(soft, key);
  // Both strings still hold the lists from the call before, so a kind that makes no pair has to
  // empty them.
  for (char kind : {'A', 'I', 'M', 'X', 'q'}) {
    ScriptedNumbers none({});
    GenerateInstructionSets(kind, key, soft, none);
    EXPECT_EQ(key, "");
    EXPECT_EQ(soft, "");
  }
}

// What the generated code relies on, over many pairs from the system's generator.
TEST(InstructionSets, PairsDoWhatTheirKindPromises) {
  OsRandomNumbers random;
  const Registers start = {200, 77, 1, 254};
  std::set<std::string> key_lists;
  for (int round = 0; round < 200; ++round) {
    std::string key, soft;
    GenerateInstructionSets('F', key, soft, random);
    EXPECT_EQ(Evaluate(Evaluate(start, key), soft), start) << key;
    key_lists.insert(key);

    for (char kind : {'&', '+', '-', '|'}) {
      GenerateInstructionSets(kind, key, soft, random);
      const std::string operation = std::string("a=a") + kind + "b";
      // The other steps contain only >, < and ^, so the search can find nothing but the operation
      // itself.
      const std::size_t at = soft.find(operation);
      ASSERT_NE(at, std::string::npos) << soft;
      // The key call in place of the operation computes the operation alone.
      Registers expected = start;
      // Only register a may differ from the start; b, c and d must come out unchanged.
      expected[0] = Evaluate(start, operation)[0];
      Registers done = Evaluate(start, soft.substr(0, at) + key + soft.substr(at + operation.size()));
      EXPECT_EQ(done, expected) << key << " / " << soft;

      const std::vector<std::string> steps = Split(key);
      ASSERT_EQ(steps.size(), 8u);
      for (std::size_t i = 0; i < steps.size(); ++i) {
        // Constants are drawn from 0 to 254, so 255 cannot appear.
        EXPECT_NE(steps[i], "a=a^255");
        if (i == 0) continue;
        // After a rotation the opposite rotation is forbidden. After any other step the comparison
        // is with an empty string, which no step equals.
        EXPECT_NE(steps[i], steps[i - 1] == "a=a>1" ? "a=a<1" : steps[i - 1] == "a=a<1" ? "a=a>1" : "") << key;
        if (steps[i].find('^') != std::string::npos) {
          EXPECT_NE(steps[i], steps[i - 1]) << key;
        }
      }
    }
  }
  // Leaves room for a few chance repeats among the 200 lists of kind F.
  EXPECT_GT(key_lists.size(), 190u);  // pairs do not repeat
}

}  // namespace
}  // namespace keytool
