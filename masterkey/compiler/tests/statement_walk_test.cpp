/*
 * Checks how a text is split at commas and compiled statement by statement, and how the entry
 * points built on that walk place the codes. The walk stops at the first failure, but codes and
 * register changes from earlier statements remain. compile_block fills one 16-byte block and
 * compile_into a buffer of the caller's size, both adding filler after the codes. Some limits are
 * tested before compiling and others after it, so the tests look at registers, error codes and
 * untouched bytes to tell which came first.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fake_sources.h"
#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler {
namespace {

// failed_statement counts from 1 and is 0 on success; statements counts those compiled before the
// failure.
struct WalkCase {
  std::string text;
  int code;
  std::int64_t failed_statement;
  std::size_t statements;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StatementWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(StatementWalkTest, StopsAtTheFirstFailingStatement) {
  const WalkCase& c = GetParam();
  testing::CompilerWithFakes fakes;
  const WalkResult result = fakes.compiler.check(c.text);
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.failed_statement, c.failed_statement);
  EXPECT_EQ(result.statements, c.statements);
}

// 49 characters whose pieces hold 19, 19 and 9.
const std::string k49 = "a" + std::string(18, ' ') + "=b" + std::string(18, ' ') + "+c" + std::string(8, ' ');
// One more blank breaks the statement limit while the last piece, now 10 characters, stays within
// its own.
const std::string k50 = k49 + " ";
const std::string kLongGoto = std::string(60, ' ') + "goto 1";

// A condition may jump at most 7 statements: from statement 2, "to 9" is an offset of 7 and "to
// 10" one of 8. The target need not exist in the text, as the three-statement case shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatementWalkTest,
    ::testing::Values(WalkCase{"a=1,b=2,end", kOk, 0, 3},
                      WalkCase{"", kNoMoveSign, 1, 0},
                      WalkCase{"a=b,", kNoMoveSign, 2, 1},           // a trailing "," adds a statement
                      WalkCase{"a=b,,c=d", kNoMoveSign, 2, 1},
                      WalkCase{"a=b+c,b=1,a+b", kNoAssignmentSign, 3, 2},
                      WalkCase{"a=1,b=2,c=3,d=4,a=5,b=6,c=7,d=8,a=9,goto 200", kGotoOutOfRange, 10, 9},
                      WalkCase{"end,a==b to 10", kJumpOutOfRange, 2, 1},  // offsets count from its own number
                      WalkCase{"end,a==b to 9,end", kOk, 0, 3},
                      // Statements before the last hold at most 49 characters; the last is the rest.
                      WalkCase{k49 + ",end", kOk, 0, 2},
                      WalkCase{"end," + k50 + ",end", kStatementTooLong, 2, 1},
                      WalkCase{"end," + kLongGoto, kOk, 0, 2},
                      WalkCase{kLongGoto + ",end", kStatementTooLong, 1, 0},
                      // Pieces hold at most 19 characters.
                      WalkCase{"a=b+c" + std::string(18, ' '), kOk, 0, 1},
                      WalkCase{"a=b+c" + std::string(19, ' '), kPieceTooLong, 1, 0},
                      WalkCase{std::string(19, ' ') + "a=1", kPieceTooLong, 1, 0},
                      WalkCase{"a==b to" + std::string(18, ' ') + "1", kOk, 0, 1},
                      WalkCase{"a==b to" + std::string(19, ' ') + "1", kPieceTooLong, 1, 0},
                      WalkCase{"goto" + std::string(19, ' ') + "1", kPieceTooLong, 1, 0}));

TEST(StatementWalk, KeepsTheCodesOfEveryCompiledStatement) {
  testing::CompilerWithFakes fakes;
  std::vector<InstructionCode> codes;
  const WalkResult result = fakes.compiler.compile("a=a+b,goto 1,a+b", codes);
  EXPECT_EQ(result.code, kNoAssignmentSign);
  // goto 1 in statement 2 is an offset of -1, or 0xFF, whose halves fill the high nibbles of 0xFE
  // and 0xF4.
  EXPECT_EQ(codes, (std::vector<InstructionCode>{{0x01, 0x01}, {0xFE, 0xF4}}));
}

TEST(StatementWalk, AdvancesTheRegistersUpToTheFailingStatement) {
  testing::CompilerWithFakes fakes;
  EXPECT_EQ(fakes.compiler.check("a=5,b=a+3,c=a+x,d=9").failed_statement, 3);
  EXPECT_EQ(fakes.compiler.registers(), (SimulatedRegisters{5, 8, 0, 0}));
}

// Filler has 0xC in the low nibble and the same register number in both two-bit fields: 0xAC holds
// 2 and 2 and passes, 0x9C holds 2 and 1 and does not.
bool is_filler(std::uint8_t operation) {
  return (operation & 0x0F) == 0x0C && ((operation >> 6) & 3) == ((operation >> 4) & 3);
}

TEST(CompileBlock, FillsTheRestOfTheBlockWithFiller) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, kBlockSize> block{};
  const WalkResult result = fakes.compiler.compile_block("a=a+b,goto 1,end", block);
  ASSERT_EQ(result.code, kOk);
  EXPECT_EQ(result.statements, 3u);
  const std::array<std::uint8_t, 6> codes{0x01, 0x01, 0xFE, 0xF4, 0x0B, 0x00};
  EXPECT_TRUE(std::equal(codes.begin(), codes.end(), block.begin()));
  for (std::size_t k = 6; k < kBlockSize; k += 2) EXPECT_TRUE(is_filler(block[k])) << k;
}

TEST(CompileBlock, RefusesNineStatementsWithoutWritingTheBlock) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, kBlockSize> block{};
  const WalkResult nine = fakes.compiler.compile_block("a=1,b=2,c=3,d=4,a=5,b=6,c=7,d=8,a=9", block);
  EXPECT_EQ(nine.code, kTooManyStatements);
  // No single statement is at fault, so the number stays 0.
  EXPECT_EQ(nine.failed_statement, 0);
  EXPECT_EQ(block, (std::array<std::uint8_t, kBlockSize>{}));

  // The ninth statement's own error wins over the count, so the count is judged after the walk.
  const WalkResult ninth_fails = fakes.compiler.compile_block("a=1,b=2,c=3,d=4,a=5,b=6,c=7,d=8,a=x", block);
  EXPECT_EQ(ninth_fails.code, kNoRegister);
  EXPECT_EQ(ninth_fails.failed_statement, 9);
}

TEST(CompileBlock, RefusesATextLongerThanItsBufferBeforeCompiling) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, kBlockSize> block{};
  // The blanks belong to "end", the last statement, so neither the 49-character limit nor a piece
  // limit applies before the text limit.
  const std::string longest = "a=7,end" + std::string(kMaxBlockTextLength - 7, ' ');
  EXPECT_EQ(fakes.compiler.compile_block(longest, block).code, kOk);
  // The accepted text left 7 in a; once cleared, the registers show whether the refused text was
  // compiled.
  fakes.compiler.registers() = {};
  EXPECT_EQ(fakes.compiler.compile_block(longest + " ", block).code, kTextTooLong);
  EXPECT_EQ(fakes.compiler.registers(), (SimulatedRegisters{}));
}

std::string statements(int n) {
  std::string text = "a=1";
  for (int i = 1; i < n; ++i) text += ",b=a+1";
  return text;
}

TEST(CompileInto, PlacesEveryCodeAndPadsToTheEnd) {
  testing::CompilerWithFakes fakes;
  std::vector<std::uint8_t> buffer(48);
  const WalkResult result = fakes.compiler.compile_into(statements(23), buffer);
  ASSERT_EQ(result.code, kOk);
  EXPECT_EQ(result.statements, 23u);
  EXPECT_EQ(buffer[2], 0x40);  // b=a+1
  EXPECT_EQ(buffer[3], 0x01);
  // 23 codes take 46 bytes: the last starts at 44, and 46 is the first filler byte.
  EXPECT_EQ(buffer[44], 0x40);
  EXPECT_TRUE(is_filler(buffer[46]));
}

struct BufferCase {
  int statements;
  std::size_t size;
  int code;
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.statements << " statements in " << c.size << " bytes"; }

class CompileIntoSizeTest : public ::testing::TestWithParam<BufferCase> {};

// Only whole 8-byte halves are enciphered: every code must lie in them.
TEST_P(CompileIntoSizeTest, RefusesBuffersThatDoNotHoldTheSet) {
  const BufferCase& c = GetParam();
  testing::CompilerWithFakes fakes;
  // The extra byte lies outside the span passed on, so a write past the end would change its 0xEE.
  std::vector<std::uint8_t> buffer(c.size + 1, 0xEE);
  const WalkResult result = fakes.compiler.compile_into(statements(c.statements), std::span(buffer).first(c.size));
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(buffer[c.size], 0xEE);
  if (c.code != kOk) {
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), static_cast<long>(buffer.size()));
  }
}

// The size is cut down to a multiple of 8 first: 20 leaves 16 bytes, too few for 9 two-byte codes
// although 20 would hold them. 255 leaves 248, enough for 124 codes but not for 127.
INSTANTIATE_TEST_SUITE_P(Sizes, CompileIntoSizeTest,
                         ::testing::Values(BufferCase{1, 0, kCodeBufferTooSmall}, BufferCase{1, 7, kCodeBufferTooSmall},
                                           BufferCase{1, 8, kOk}, BufferCase{4, 8, kOk},
                                           BufferCase{5, 8, kCodeBufferTooSmall}, BufferCase{8, 17, kOk},
                                           BufferCase{9, 20, kCodeBufferTooSmall}, BufferCase{8, 255, kOk},
                                           BufferCase{127, 255, kCodeBufferTooSmall}, BufferCase{124, 255, kOk}));

TEST(CompileInto, ReportsACompileErrorBeforeTheSize) {
  testing::CompilerWithFakes fakes;
  std::vector<std::uint8_t> buffer(8);
  // Seven codes need 14 bytes, too many for 8, yet x=1 is what gets reported: this size test
  // follows the walk.
  const WalkResult result = fakes.compiler.compile_into(statements(6) + ",x=1", buffer);
  EXPECT_EQ(result.code, kNoRegister);
  EXPECT_EQ(result.failed_statement, 7);
}

TEST(CompileInto, RefusesABufferWithoutAHalfBeforeCompiling) {
  testing::CompilerWithFakes fakes;
  std::vector<std::uint8_t> buffer(7);
  EXPECT_EQ(fakes.compiler.compile_into("a=9", buffer).code, kCodeBufferTooSmall);
  // Registers still at 0 show that a=9 was not compiled: a size below 8 is refused ahead of the
  // walk.
  EXPECT_EQ(fakes.compiler.registers(), (SimulatedRegisters{}));
}

}  // namespace
}  // namespace masterkey::compiler
