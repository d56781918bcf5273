/*
 * Checks the four 8-bit register values that the compiler updates while it compiles assignments
 * and moves. They belong to the compiler, so they carry over from one call to the next, and a test
 * that needs known values sets them first or starts with a fresh compiler. Through ModuleCompiler
 * the values outlive the object used to reach them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fake_sources.h"
#include "masterkey/compiler/module_compiler.h"

namespace masterkey::compiler {
namespace {

struct EvaluationCase {
  SimulatedRegisters before;
  std::string text;
  SimulatedRegisters after;
};

void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EvaluationTest : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluationTest, AssignmentsAndMovesUpdateTheirDestination) {
  const EvaluationCase& c = GetParam();
  testing::CompilerWithFakes fakes;
  fakes.compiler.registers() = c.before;
  ASSERT_EQ(fakes.compiler.check(c.text).code, kOk);
  EXPECT_EQ(fakes.compiler.registers(), c.after);
}

// 200 + 100 = 300 wraps to 44, and 100 - 200 to 156. Rotating 0x81 by one bit gives 0xC0 to the
// right and 0x03 to the left, whatever count is written. Jumps are not followed: the walk goes on
// in text order and the registers stay.
INSTANTIATE_TEST_SUITE_P(
    Sets, EvaluationTest,
    ::testing::Values(EvaluationCase{{}, "a=5,b=a+3", {5, 8, 0, 0}},
                      EvaluationCase{{200, 100, 0, 0}, "c=a+b,d=b-a", {200, 100, 44, 156}},  // 8-bit wrap
                      EvaluationCase{{0x81, 0, 0, 0}, "b=a>5,c=a<b", {0x81, 0xC0, 0x03, 0}},  // one bit, any count
                      EvaluationCase{{0xF0, 0x3C, 0, 0}, "c=a&b,d=a|b,a=a^b", {0xCC, 0x3C, 0x30, 0xFC}},
                      EvaluationCase{{0, 0, 0, 9}, "a=7+d,b=d,c=0", {16, 9, 0, 9}},
                      EvaluationCase{{1, 2, 3, 4}, "a==b to 3,goto 1,end,b>=1 to 1", {1, 2, 3, 4}}));

TEST(SimulatedRegisters, AFailingStatementLeavesThemAsTheyWere) {
  testing::CompilerWithFakes fakes;
  fakes.compiler.registers() = {1, 2, 3, 4};
  for (const char* failing : {"a=b+x", "x=b+c", "a=b+300", "a=x", "x=5", "a=1+2"}) {
    EXPECT_NE(fakes.compiler.compile_statement(failing, 1).code, kOk) << failing;
  }
  EXPECT_EQ(fakes.compiler.registers(), (SimulatedRegisters{1, 2, 3, 4}));
}

TEST(SimulatedRegisters, CarryOverFromCallToCallAndAcrossEntryPoints) {
  testing::CompilerWithFakes fakes;
  std::array<std::uint8_t, kBlockSize> block{};
  ASSERT_EQ(fakes.compiler.compile_block("a=5", block).code, kOk);
  std::vector<std::uint8_t> buffer(16);
  ASSERT_EQ(fakes.compiler.compile_into("b=a+1", buffer).code, kOk);
  // The 5 from compile_block and the 6 from compile_into must both still be there to give 11.
  ASSERT_EQ(fakes.compiler.check("c=b+a").code, kOk);
  EXPECT_EQ(fakes.compiler.registers(), (SimulatedRegisters{5, 6, 11, 0}));
}

TEST(ModuleCompiler, IsOneCompilerForTheWholeModule) {
  {
    ModuleCompiler compiler;
    // The module's compiler may hold values from earlier tests in the same process, so they are
    // cleared first.
    compiler->registers() = {};
    ASSERT_EQ(compiler->check("d=42").code, kOk);
  }
  ModuleCompiler again;
  EXPECT_EQ(again->registers()[kRegisterD], 42);
}

}  // namespace
}  // namespace masterkey::compiler
