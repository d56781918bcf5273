// One table of statements: one of each statement form, then the dispatch order and the operand
// pieces at their edges. Random bits are masked out here; random_bytes_test fixes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "fake_sources.h"
#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler {
namespace {

struct StatementCase {
  std::string_view statement;
  std::int64_t number;
  int code;
  std::uint8_t operation = 0;
  std::uint8_t operand = 0;
  std::uint8_t operation_mask = 0xFF;  // bits that are not random
  std::uint8_t operand_mask = 0xFF;
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << '"' << c.statement << "\" #" << c.number; }

class CompileStatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(CompileStatementTest, GivesCodeAndBytes) {
  const StatementCase& c = GetParam();
  testing::CompilerWithFakes fakes;
  const StatementResult result = fakes.compiler.compile_statement(c.statement, c.number);
  ASSERT_EQ(result.code, c.code);
  if (c.code != kOk) return;
  EXPECT_EQ(result.instruction.operation & c.operation_mask, c.operation) << std::hex << +result.instruction.operation;
  EXPECT_EQ(result.instruction.operand & c.operand_mask, c.operand) << std::hex << +result.instruction.operand;
}

constexpr StatementCase kDocumentedExamples[] = {
    {"a=a+b", 1, kOk, 0x01, 0x01},
    {"b=c-5", 1, kOk, 0x62, 0x05},
    {"d=7+a", 1, kOk, 0xC0, 0x07},
    {"c=a>3", 1, kOk, 0x8D, 0x03},
    {"a=b<1", 1, kOk, 0x1F, 0x01},
    {"a=b^c", 1, kOk, 0x19, 0x02},
    {"a=b&c", 1, kOk, 0x15, 0x02},
    {"a=b|7", 1, kOk, 0x16, 0x07},
    {"a==b to 3", 1, kOk, 0x1E, 0x22},
    {"a!=2 to 1", 5, kOk, 0x2E, 0xC1},
    {"a<=c to 9", 2, kOk, 0x2E, 0x78},
    {"goto 1", 3, kOk, 0xFE, 0xE4},
    {"end", 1, kOk, 0x0B, 0x00},
    {"c=200", 1, kOk, 0x8A, 0xC8, 0xCF, 0xFF},
    {"a=b", 1, kOk, 0x1B, 0x00, 0xFF, 0x00},
    {"a=3-b", 1, kFirstOperandConstant},
    {"a=1+2", 1, kBothOperandsConstant},
    {"x=y+z", 1, kNoRegister},
    {"a+b", 1, kNoAssignmentSign},
    {"a=300", 1, kConstantOutOfRange},
    {"a==4 to 2", 1, kJumpConstantOutOfRange},
    {"a==b 3", 1, kNoTo},
    {"b>=1 to 9", 1, kJumpOutOfRange},
    {"goto 200", 1, kGotoOutOfRange},
    {"", 1, kNoMoveSign},
    {"a=b+c-d", 1, kOk, 0x11, 0x02},
    {"a=b-c+d", 1, kOk, 0x11, 0x02},
    {"c=ab+1", 1, kOk, 0x80, 0x01},
    {"c=2b+1", 1, kOk, 0x90, 0x01},
};
INSTANTIATE_TEST_SUITE_P(Documented, CompileStatementTest, ::testing::ValuesIn(kDocumentedExamples));

// Each statement holds the marks of two kinds; the earlier kind wins, and the cut is made at
// the first operator character whatever the kind.
constexpr StatementCase kDispatchOrder[] = {
    {"a==b to 2goto", 1, kOk, 0x1E, 0x12},   // "==" before "goto"
    {"a!=b to 2goto", 1, kOk, 0x1E, 0x13},   // "!=" before "goto"
    {"b>=1 goto 3", 1, kOk, 0x0E, 0x24},     // "goto" before ">="
    {"a>=b to 2", 1, kOk, 0x1E, 0x17},
    {"a<=1 to 2", 1, kOk, 0x1E, 0x16},
    {"a>=b<=c to 2", 1, kOk, 0x1E, 0x17},    // ">=" before "<=": R is "b<=c", register B
    {"a=b+end", 1, kOk, 0x0B, 0x00},         // "end" before "+"
    {"a=b^c-1", 1, kOk, 0x13, 0x02},         // "-" before "^"
    {"a=b>c^d", 1, kOk, 0x19, 0x02},         // "^" before ">"
    {"a=b<c>d", 1, kOk, 0x1D, 0x02},         // ">" before "<"
    {"a=b|c<1", 1, kOk, 0x1F, 0x02},         // "<" before "|"
    {"a=b&c|d", 1, kOk, 0x17, 0x02},         // "|" before "&"
    {"c=a>b", 1, kOk, 0x8D, 0x01},           // rotations never carry the register flag
    {"a>b", 1, kNoAssignmentSign},
    {"a=b", 1, kOk, 0x1B, 0x00, 0xFF, 0x00},
    {"ab", 1, kNoMoveSign},
    {"a=b+", 1, kNoRegister},
    {"a=b-", 1, kNoRegister},
    {"a=+1", 1, kNoRegister},
    {"a=1", 1, kOk, 0x0A, 0x01, 0xCF, 0xFF},
};
INSTANTIATE_TEST_SUITE_P(DispatchOrder, CompileStatementTest, ::testing::ValuesIn(kDispatchOrder));

constexpr StatementCase kOperandPieces[] = {
    {"A=B+C", 1, kOk, 0x11, 0x02},
    {"d=B+2c", 1, kOk, 0xD1, 0x02},
    {" a = b + 12 ", 1, kOk, 0x10, 0x0C},
    {"a=b+ +12x", 1, kOk, 0x10, 0x0C},      // sign, then the number at the start
    {"a=b+x5", 1, kOk, 0x10, 0x00},          // a digit, but no number at the start
    {"a=b+255", 1, kOk, 0x10, 0xFF},
    {"a=b+256", 1, kConstantOutOfRange},
    {"a=b+9999999999", 1, kConstantOutOfRange},
    {"a=b^ -5", 1, kConstantOutOfRange},
    {"a=300+b", 1, kConstantOutOfRange},
    {"a=300-b", 1, kFirstOperandConstant},   // before the range test
    {"c=5>1", 1, kFirstOperandConstant},
    {"c=5<b", 1, kFirstOperandConstant},
    {"a=5+300", 1, kBothOperandsConstant},
    {"a=5&x", 1, kNoRegister},
    {"x=b+c", 1, kNoRegister},
    {"2=b+c", 1, kNoRegister},
    {"d=0", 1, kOk, 0xCA, 0x00, 0xCF, 0xFF},
    {"d=-1", 1, kNoRegister},                // "-" makes it a subtract with an empty first operand
    {"a=x", 1, kNoRegister},
    {"a=256", 1, kConstantOutOfRange},
    {"x=1", 1, kNoRegister},
    {"a==3 to 2", 1, kOk, 0x3E, 0x10},
    {"a==-1 to 2", 1, kJumpConstantOutOfRange},
    {"1==a to 2", 1, kNoRegister},
    {"a==x to 2", 1, kNoRegister},
    {"a==b to x", 1, kNoRegister},
    {"a==b", 1, kNoTo},
    {"a==b to 8", 1, kOk, 0x1E, 0x72},
    {"a==b to 9", 1, kJumpOutOfRange},
    {"a==b to 1", 8, kOk, 0x1E, 0x92},
    {"a==b to 0", 8, kJumpOutOfRange},
    {"a==b to 1", 1, kOk, 0x1E, 0x02},
    {"goto 128", 1, kOk, 0x7E, 0xF4},
    {"goto 129", 1, kGotoOutOfRange},
    {"goto 1", 128, kOk, 0x8E, 0x14},
    {"goto 0", 128, kGotoOutOfRange},
    {"goto -5", 1, kOk, 0xFE, 0xA4},
    {"goto", 1, kNoRegister},
    {"goto x", 1, kNoRegister},
    {"goto 99999999999999999", 1, kGotoOutOfRange},
};
INSTANTIATE_TEST_SUITE_P(OperandPieces, CompileStatementTest, ::testing::ValuesIn(kOperandPieces));

}  // namespace
}  // namespace masterkey::compiler
