#include "keysim/block_runner.h"

#include <gtest/gtest.h>

#include "testsupport/param_name.h"

#include <initializer_list>
#include <utility>

namespace keysim {
namespace {

constexpr std::uint8_t kFillerOp = 0x0C;

std::uint8_t op(unsigned t, unsigned r, unsigned f) { return static_cast<std::uint8_t>(t << 6 | r << 4 | f); }
// Conditional jump: left register t, right side r, condition c, offset -8..7.
std::pair<std::uint8_t, std::uint8_t> jump(unsigned t, unsigned r, unsigned c, int offset) {
  return {op(t, r, 0xE), static_cast<std::uint8_t>((offset & 15) << 4 | c)};
}
std::pair<std::uint8_t, std::uint8_t> go_to(int offset) {
  const auto o = static_cast<std::uint8_t>(offset);
  return {static_cast<std::uint8_t>((o & 0xF0) | 0x0E), static_cast<std::uint8_t>(((o << 4) & 0xFF) | 4)};
}

// A block of filler with the given (op, x) pairs from slot 0.
std::array<std::uint8_t, kBlockSize> block_of(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> slots) {
  std::array<std::uint8_t, kBlockSize> block{};
  for (std::size_t s = 0; s < kSlotsPerBlock; ++s) block[2 * s] = kFillerOp;
  std::size_t s = 0;
  for (const auto& [o, x] : slots) {
    block[2 * s] = o;
    block[2 * s + 1] = x;
    ++s;
  }
  return block;
}

struct SlotCase {
  const char* what;
  std::uint8_t op;
  std::uint8_t x;
  Registers expected;  // from A=0x10, B=0x03, C=0xF0, D=0x81
};

constexpr Registers kStart = {0x10, 0x03, 0xF0, 0x81};

class SlotSemantics : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotSemantics, ChangesOnlyTheDestination) {
  const SlotCase& c = GetParam();
  Registers registers = kStart;
  const SlotOutcome outcome = execute_slot(c.op, c.x, registers);
  EXPECT_EQ(outcome.kind, SlotOutcome::Kind::Next) << c.what;
  EXPECT_EQ(registers, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, SlotSemantics,
    ::testing::Values(
        SlotCase{"A=B+5", op(0, 1, 0x0), 5, {0x08, 0x03, 0xF0, 0x81}},
        SlotCase{"A=B+C", op(0, 1, 0x1), 2, {0xF3, 0x03, 0xF0, 0x81}},
        SlotCase{"A=B+C, register index from x&3", op(0, 1, 0x1), 0x06, {0xF3, 0x03, 0xF0, 0x81}},
        SlotCase{"C=B-5 wraps", op(2, 1, 0x2), 5, {0x10, 0x03, 0xFE, 0x81}},
        SlotCase{"D=A-C wraps", op(3, 0, 0x3), 2, {0x10, 0x03, 0xF0, 0x20}},
        SlotCase{"A=C&0x3C", op(0, 2, 0x4), 0x3C, {0x30, 0x03, 0xF0, 0x81}},
        SlotCase{"A=C&D", op(0, 2, 0x5), 3, {0x80, 0x03, 0xF0, 0x81}},
        SlotCase{"B=A|1", op(1, 0, 0x6), 1, {0x10, 0x11, 0xF0, 0x81}},
        SlotCase{"B=A|D", op(1, 0, 0x7), 3, {0x10, 0x91, 0xF0, 0x81}},
        SlotCase{"C=C^0xFF", op(2, 2, 0x8), 0xFF, {0x10, 0x03, 0x0F, 0x81}},
        SlotCase{"C=A^B", op(2, 0, 0x9), 1, {0x10, 0x03, 0x13, 0x81}},
        SlotCase{"D=0x42", op(3, 0, 0xA), 0x42, {0x10, 0x03, 0xF0, 0x42}},
        SlotCase{"D=0x42, source field ignored", op(3, 3, 0xA), 0x42, {0x10, 0x03, 0xF0, 0x42}},
        SlotCase{"A=D, operand ignored", op(0, 3, 0xB), 0x99, {0x81, 0x03, 0xF0, 0x81}},
        SlotCase{"0x0B with operand 1 is A=A", 0x0B, 1, kStart},
        SlotCase{"B=A with operand 0 is a move, not end", op(1, 0, 0xB), 0, {0x10, 0x10, 0xF0, 0x81}},
        SlotCase{"filler", op(3, 3, 0xC), 0x77, kStart},
        SlotCase{"B=D rotated right", op(1, 3, 0xD), 3, {0x10, 0xC0, 0xF0, 0x81}},
        SlotCase{"A=D rotated left", op(0, 3, 0xF), 1, {0x03, 0x03, 0xF0, 0x81}},
        SlotCase{"C=C rotated left", op(2, 2, 0xF), 5, {0x10, 0x03, 0xE1, 0x81}}),
    testsupport::NameFromWhat());

TEST(SlotSemantics, EndCodeEndsAndLeavesRegisters) {
  Registers registers = kStart;
  EXPECT_EQ(execute_slot(0x0B, 0x00, registers).kind, SlotOutcome::Kind::End);
  EXPECT_EQ(registers, kStart);
}

struct JumpCase {
  const char* what;
  std::pair<std::uint8_t, std::uint8_t> code;
  Registers registers;
  bool taken;
  int offset;
};

class JumpSemantics : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpSemantics, TakenWhenTheComparisonHolds) {
  const JumpCase& c = GetParam();
  Registers registers = c.registers;
  const SlotOutcome outcome = execute_slot(c.code.first, c.code.second, registers);
  EXPECT_EQ(registers, c.registers) << c.what;
  if (c.taken) {
    ASSERT_EQ(outcome.kind, SlotOutcome::Kind::Jump) << c.what;
    EXPECT_EQ(outcome.offset, c.offset) << c.what;
  } else {
    EXPECT_EQ(outcome.kind, SlotOutcome::Kind::Next) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCondition, JumpSemantics,
    ::testing::Values(
        JumpCase{"A equals constant 2 holds", jump(0, 2, 0, 3), {2, 0, 0, 0}, true, 3},
        JumpCase{"A equals constant 2 fails", jump(0, 2, 0, 3), {3, 2, 2, 2}, false, 0},
        JumpCase{"A differs from constant 2 holds", jump(0, 2, 1, -1), {3, 0, 0, 0}, true, -1},
        JumpCase{"A differs from constant 2 fails", jump(0, 2, 1, -1), {2, 0, 0, 0}, false, 0},
        JumpCase{"B equals C holds", jump(1, 2, 2, 7), {0, 9, 9, 0}, true, 7},
        JumpCase{"B equals C fails", jump(1, 2, 2, 7), {0, 9, 8, 0}, false, 0},
        JumpCase{"B differs from C holds", jump(1, 2, 3, -8), {0, 9, 8, 0}, true, -8},
        JumpCase{"B differs from C fails", jump(1, 2, 3, -8), {0, 9, 9, 0}, false, 0},
        JumpCase{"D at least 3 holds when equal", jump(3, 3, 5, 1), {0, 0, 0, 3}, true, 1},
        JumpCase{"D at least 3 is unsigned", jump(3, 3, 5, 1), {0, 0, 0, 0x80}, true, 1},
        JumpCase{"D at least 3 fails", jump(3, 3, 5, 1), {0, 0, 0, 2}, false, 0},
        JumpCase{"D at most 1 holds when equal", jump(3, 1, 6, 2), {0, 0, 0, 1}, true, 2},
        JumpCase{"D at most 1 fails for 0x80", jump(3, 1, 6, 2), {0, 0, 0, 0x80}, false, 0},
        JumpCase{"A at least B holds", jump(0, 1, 7, -2), {0xF0, 0x10, 0, 0}, true, -2},
        JumpCase{"A at least B fails", jump(0, 1, 7, -2), {0x0F, 0x10, 0, 0}, false, 0},
        JumpCase{"A at most B holds when equal", jump(0, 1, 8, 4), {5, 5, 0, 0}, true, 4},
        JumpCase{"A at most B fails", jump(0, 1, 8, 4), {6, 5, 0, 0}, false, 0},
        JumpCase{"condition 9 never holds", jump(0, 0, 9, 1), {0, 0, 0, 0}, false, 0},
        JumpCase{"condition 15 never holds", jump(0, 0, 15, 1), {0, 0, 0, 0}, false, 0},
        JumpCase{"goto minus 2", go_to(-2), {0, 0, 0, 0}, true, -2},
        JumpCase{"goto 53", go_to(53), {1, 2, 3, 4}, true, 53},
        JumpCase{"goto minus 128", go_to(-128), {0, 0, 0, 0}, true, -128}),
    testsupport::NameFromWhat());

TEST(JumpSemantics, GotoEncodingOfTheCompiler) {
  // goto 1 written as statement 3.
  Registers registers{};
  const SlotOutcome outcome = execute_slot(0xFE, 0xE4, registers);
  EXPECT_EQ(outcome.kind, SlotOutcome::Kind::Jump);
  EXPECT_EQ(outcome.offset, -2);
}

TEST(PlainRunner, RunsAllSlotsInOrder) {
  // A=5, A=A+1, B=A, A=A^B ... each depends on the one before.
  const auto block = block_of({{op(0, 0, 0xA), 5}, {op(0, 0, 0x0), 1}, {op(1, 0, 0xB), 0x44},
                               {op(2, 1, 0xF), 0}, {op(0, 0, 0x9), 2}});
  Registers registers{};
  const PlainRunResult result = run_block_plain(block, registers);
  EXPECT_EQ(result.stop, PlainStop::PastLastSlot);
  EXPECT_EQ(result.steps, 8);
  EXPECT_EQ(registers, (Registers{6 ^ 12, 6, 12, 0}));
}

TEST(PlainRunner, StopsAtEnd) {
  const auto block = block_of({{op(0, 0, 0xA), 1}, {0x0B, 0x00}, {op(0, 0, 0xA), 2}});
  Registers registers{};
  const PlainRunResult result = run_block_plain(block, registers);
  EXPECT_EQ(result.stop, PlainStop::End);
  EXPECT_EQ(registers[0], 1);
}

TEST(PlainRunner, FollowsAForwardJumpInsideTheBlock) {
  const auto block = block_of({go_to(2), {op(0, 0, 0xA), 1}, {op(1, 0, 0xA), 2}});
  Registers registers{};
  const PlainRunResult result = run_block_plain(block, registers);
  EXPECT_EQ(result.stop, PlainStop::PastLastSlot);
  EXPECT_EQ(registers, (Registers{0, 2, 0, 0}));
  EXPECT_EQ(result.steps, 7);
}

TEST(PlainRunner, FollowsABackwardConditionalJumpUntilItFails) {
  // slot 0: A=A+1; slot 1: A!=B jump to slot 0.
  const auto block = block_of({{op(0, 0, 0x0), 1}, jump(0, 1, 3, -1)});
  Registers registers{0, 5, 0, 0};
  const PlainRunResult result = run_block_plain(block, registers);
  EXPECT_EQ(result.stop, PlainStop::PastLastSlot);
  EXPECT_EQ(registers[0], 5);
}

TEST(PlainRunner, StopsAtAJumpThatLeavesTheBlock) {
  for (int offset : {-2, 7}) {
    const auto block = block_of({{op(0, 0, 0x0), 1}, go_to(offset), {op(0, 0, 0x0), 1}});
    Registers registers{};
    const PlainRunResult result = run_block_plain(block, registers);
    EXPECT_EQ(result.stop, PlainStop::JumpOut) << offset;
    EXPECT_EQ(result.steps, 2) << offset;
    EXPECT_EQ(registers[0], 1) << offset;
  }
  // From slot 7, offset 0 stays (slot 7), offset 1 leaves.
  auto last = block_of({});
  std::tie(last[14], last[15]) = go_to(1);
  Registers registers{};
  EXPECT_EQ(run_block_plain(last, registers).stop, PlainStop::JumpOut);
}

TEST(PlainRunner, GivesUpAfterTheStepLimit) {
  // slot 0: A=A+1; slot 1: goto slot 0, for ever.
  const auto block = block_of({{op(0, 0, 0x0), 1}, go_to(-1)});
  Registers registers{};
  const PlainRunResult result = run_block_plain(block, registers);
  EXPECT_EQ(result.stop, PlainStop::StepLimit);
  EXPECT_EQ(result.steps, kPlainStepLimit);
  EXPECT_EQ(registers[0], kPlainStepLimit / 2);
}

TEST(PlainRunner, AJumpToItselfIsCappedToo) {
  const auto block = block_of({go_to(0)});
  Registers registers{};
  EXPECT_EQ(run_block_plain(block, registers).stop, PlainStop::StepLimit);
}

TEST(JumpRunner, StartsAtTheGivenSlot) {
  const auto block = block_of({{op(0, 0, 0xA), 1}, {op(0, 0, 0xA), 2}, {op(0, 0, 0xA), 3}, {op(1, 0, 0xB), 0}});
  Registers registers{};
  const JumpRunResult result = run_block_from(block, registers, 2);
  EXPECT_EQ(result.flow, Flow::PastLastSlot);
  EXPECT_EQ(registers, (Registers{3, 3, 0, 0}));
}

TEST(JumpRunner, ReportsATakenJumpWithItsOffsetAndPosition) {
  auto block = block_of({{op(0, 0, 0x0), 1}});
  std::tie(block[10], block[11]) = jump(0, 1, 2, -3);  // slot 5: A==B jump back 3
  std::tie(block[12], block[13]) = std::pair{op(2, 0, 0xA), 9};
  Registers registers{0, 1, 0, 0};
  const JumpRunResult result = run_block_from(block, registers, 0);
  EXPECT_EQ(result.flow, Flow::Jump);
  EXPECT_EQ(result.offset, -3);
  EXPECT_EQ(result.position, 11);
  EXPECT_EQ(registers, (Registers{1, 1, 0, 0}));  // slot 6 did not run
  // The library's target: (position - 1) / 2 + offset = slot 2 of the same block.
  EXPECT_EQ((result.position - 1) / 2 + result.offset, 2);
}

TEST(JumpRunner, ReportsEvenJumpsThatStayInTheBlock) {
  const auto block = block_of({go_to(3)});
  Registers registers{};
  const JumpRunResult result = run_block_from(block, registers, 0);
  EXPECT_EQ(result.flow, Flow::Jump);
  EXPECT_EQ(result.offset, 3);
  EXPECT_EQ(result.position, 1);
}

TEST(JumpRunner, ContinuesAfterAJumpThatIsNotTaken) {
  const auto block = block_of({jump(0, 1, 0, 2), {op(0, 0, 0xA), 7}});
  Registers registers{0, 0, 0, 0};
  const JumpRunResult result = run_block_from(block, registers, 0);
  EXPECT_EQ(result.flow, Flow::PastLastSlot);
  EXPECT_EQ(registers[0], 7);
}

TEST(JumpRunner, StopsAtEnd) {
  const auto block = block_of({{op(0, 0, 0xA), 1}, {0x0B, 0}, {op(0, 0, 0xA), 2}});
  Registers registers{};
  const JumpRunResult result = run_block_from(block, registers, 0);
  EXPECT_EQ(result.flow, Flow::End);
  EXPECT_EQ(result.position, 3);
  EXPECT_EQ(registers[0], 1);
}

TEST(JumpRunner, AStartSlotPastTheBlockRunsNothing) {
  const auto block = block_of({{op(0, 0, 0xA), 1}});
  for (std::uint8_t start : {8, 255}) {
    Registers registers{};
    EXPECT_EQ(run_block_from(block, registers, start).flow, Flow::PastLastSlot);
    EXPECT_EQ(registers, Registers{});
  }
}

}  // namespace
}  // namespace keysim
