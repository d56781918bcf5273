// Where the random bytes come from: the clock's second (plus the byte position for filler)
// seeds the generator again before every value.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fake_sources.h"
#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler {
namespace {

// One seeding, then five draws: the values are the well-known start of the C run-time's rand()
// after srand(1), so a wrong constant or shift shows here.
TEST(CrtGenerator, ReproducesTheRunTimeSequence) {
  CrtGenerator generator;
  generator.seed(1);
  std::vector<std::uint32_t> values;
  for (int i = 0; i < 5; ++i) values.push_back(generator.next());
  EXPECT_EQ(values, (std::vector<std::uint32_t>{41, 18467, 6334, 26500, 19169}));
}

TEST(RandomBytes, MovesSeedWithTheSecondAndTakeTheFirstValue) {
  testing::CompilerWithFakes fakes([](std::uint32_t seed) { return seed * 3 + 0x1200; });
  *fakes.now = 77;
  // 77 * 3 + 0x1200 = 0x12E7: source field 0x12E7 % 4 = 3, operand byte 0xE7.
  EXPECT_EQ(fakes.compiler.compile_statement("c=200", 1).instruction, (InstructionCode{0xBA, 0xC8}));
  // Register b already fills the source field, so the draw 0x12E7 supplies just the operand byte.
  EXPECT_EQ(fakes.compiler.compile_statement("a=b", 1).instruction, (InstructionCode{0x1B, 0xE7}));
  // Two statements in one second seed twice with 77: the second restarts the sequence instead of
  // drawing its next value.
  EXPECT_EQ(*fakes.seeds, (std::vector<std::uint32_t>{77, 77}));
}

// The generator answers drawn whatever its seed, so expected depends on the statement and this
// value alone.
struct MoveOperandCase {
  const char* statement;
  std::uint32_t drawn;
  InstructionCode expected;
};

void PrintTo(const MoveOperandCase& c, std::ostream* os) { *os << '"' << c.statement << "\" drawing " << c.drawn; }

class SelfMoveTest : public ::testing::TestWithParam<MoveOperandCase> {};

// 0x0B 0x00 is the end code, so a=a never gets the operand 0; other moves keep the low byte.
TEST_P(SelfMoveTest, NeverCompilesToTheEndCode) {
  const MoveOperandCase& c = GetParam();
  testing::CompilerWithFakes fakes([&](std::uint32_t) { return c.drawn; });
  const StatementResult result = fakes.compiler.compile_statement(c.statement, 1);
  ASSERT_EQ(result.code, kOk);
  EXPECT_EQ(result.instruction, c.expected);
}

// When the low byte is 0, a=a takes the high byte plus one: 0x3400 gives 0x34 + 1 = 0x35. A
// nonzero low byte stays, as 0x0001 shows. b=b and a=b may keep 0 because their operation bytes,
// 0x5B and 0x1B, already differ from 0x0B.
INSTANTIATE_TEST_SUITE_P(Operands, SelfMoveTest,
                         ::testing::Values(MoveOperandCase{"a=a", 0x0000, {0x0B, 0x01}},
                                           MoveOperandCase{"a=a", 0x7F00, {0x0B, 0x80}},
                                           MoveOperandCase{"a=a", 0x0001, {0x0B, 0x01}},
                                           MoveOperandCase{"A = a", 0x3400, {0x0B, 0x35}},
                                           MoveOperandCase{"b=b", 0x0100, {0x5B, 0x00}},
                                           MoveOperandCase{"a=b", 0x0100, {0x1B, 0x00}}));

TEST(RandomBytes, FillerSeedsWithTheSecondPlusTheBytePosition) {
  testing::CompilerWithFakes fakes([](std::uint32_t seed) { return seed; });
  *fakes.now = 1000;
  std::array<std::uint8_t, 10> buffer{};
  fakes.compiler.pad_code(buffer, 6);
  EXPECT_EQ(*fakes.seeds, (std::vector<std::uint32_t>{1006, 1007, 1008, 1009}));
  // 1006 % 4 = 2 in both register fields; 1007 = 0x3EF.
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 10>{0, 0, 0, 0, 0, 0, 0xAC, 0xEF, 0x0C, 0xF1}));
}

TEST(RandomBytes, FillerOfTheRunTimeGeneratorIsFixedByTheSecond) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, kBlockSize> first{};
  std::array<std::uint8_t, kBlockSize> again{};
  *fakes.now = 1000;
  ASSERT_EQ(fakes.compiler.compile_block("a=a+b,b=c-5,a=b", first).code, kOk);
  ASSERT_EQ(fakes.compiler.compile_block("a=a+b,b=c-5,a=b", again).code, kOk);
  EXPECT_EQ(first, again);
  // The move draws 3304 = 0x0CE8 from seed 1000, hence 232. Filler starts at 6: seed 1006 draws
  // 3323, and 3323 % 4 = 3 in both register fields gives 0xFC.
  const std::array<std::uint8_t, kBlockSize> expected{0x01, 0x01, 0x62, 0x05, 0x1B, 232,  0xFC, 0xFF,
                                                      0xAC, 0x05, 0x0C, 0x0C, 0xFC, 0x12, 0x5C, 0x19};
  EXPECT_EQ(first, expected);

  *fakes.now = 1001;
  ASSERT_EQ(fakes.compiler.compile_block("a=a+b,b=c-5,a=b", again).code, kOk);
  // One second later each position has the seed that its right neighbour had: position 7 now draws
  // 3330 = 0x0D02 from seed 1008 and keeps 0x02.
  const std::array<std::uint8_t, 10> next_second{0xFC, 0x02, 0x5C, 0x08, 0x0C, 0x0F, 0xAC, 0x15, 0x5C, 0x1C};
  EXPECT_TRUE(std::equal(next_second.begin(), next_second.end(), again.begin() + 6));
}

TEST(RandomBytes, FillerOfAnOddBufferStaysInside) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, 8> storage{};
  storage.back() = 0xEE;
  // The span leaves out the eighth byte, so the pair at 6 has room for its operation byte alone;
  // writing its operand would overwrite the 0xEE.
  fakes.compiler.pad_code(std::span(storage).first(7), 0);
  EXPECT_EQ(storage.back(), 0xEE);
  EXPECT_EQ(storage[6] & 0x0F, 0x0C);
}

}  // namespace
}  // namespace masterkey::compiler
