/*
 * Checks typed statements at two levels. CheckExpressionLine judges a single line and gives either
 * its lower-case form or a reason for refusing it. ValidateLines takes a list of lines, strips
 * them, skips those left empty and has the others checked by the compiler too; the outcome is one
 * comma-separated text, or a message for each failing line.
 */
#include "keytool/syntax_checker.h"

#include <gtest/gtest.h>

#include <ostream>

#include "fake_controls.h"

namespace keytool {
namespace {

struct LineCase {
  std::string line;
  std::string passed;  // lower-case line, or empty when it fails
  std::string reason;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class CheckLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CheckLine, PassesOrGivesItsReason) {
  const LineCase& c = GetParam();
  // No real reason reads like this, so it shows that a passing line leaves the argument alone.
  std::string reason = "untouched";
  const auto result = CheckExpressionLine(c.line, reason);
  if (c.passed.empty()) {
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(reason, c.reason);
  } else {
    // ASSERT and not EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.passed);
    EXPECT_EQ(reason, "untouched");
  }
}

// Fewer than three bytes make a line incomplete. "加" is two bytes in GBK and falls under this,
// though it has three in UTF-8; "a加" has three and fails at the missing "=". 256 is a valid
// integer out of range, while 12345678901 does not fit 32 bits and gets another reason. The last
// literal is split because "c" would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, CheckLine,
    ::testing::Values(
        LineCase{"A=B+C", "a=b+c", ""}, LineCase{"a=b", "a=b", ""}, LineCase{"a=5", "a=5", ""},
        LineCase{"a=255", "a=255", ""}, LineCase{"d=0", "d=0", ""}, LineCase{"a=1+2", "a=1+2", ""},
        LineCase{"b=c<1", "b=c<1", ""}, LineCase{"c=d>a", "c=d>a", ""},
        LineCase{"a=b|255", "a=b|255", ""}, LineCase{"a=7^b", "a=7^b", ""},
        LineCase{"a=b+010", "a=b+010", ""},
        LineCase{"a=256", "", "数值不在0-255之间"},
        LineCase{"a=12345678901", "", "数值不是有效整数"},
        LineCase{"a=300+b", "", "数值不在0-255之间"},
        LineCase{"ab", "", "表达式不完整"}, LineCase{"", "", "表达式不完整"},
        // A double-byte character counts as its two GBK bytes.
        LineCase{"加", "", "表达式不完整"}, LineCase{"a加", "", "缺少等号"},
        LineCase{"e=1", "", "首字符是无效寄存器符号"}, LineCase{"a:b", "", "缺少等号"},
        LineCase{"a=x", "", "等号右边是无效寄存器符号"},
        LineCase{"a=bc", "", "缺少运算符号"}, LineCase{"a=1b", "", "缺少运算符号"},
        LineCase{"a=b*c", "", "缺少运算符号"}, LineCase{"a=b/c", "", "缺少运算符号"},
        LineCase{"a=b+", "", "运算符后缺少寄存器符或数值"},
        LineCase{"a=b+cd", "", "最后字符无效"}, LineCase{"a=b++", "", "运算符后是无效寄存器符号"},
        LineCase{"a=b+300", "", "运算符后数值不在0-255之间或是无效整数"},
        LineCase{"a=b+1x", "", "运算符后数值不在0-255之间或是无效整数"},
        // The compiler reads only leading decimal digits, so hexadecimal operands are refused.
        LineCase{"a=b+0x1f", "", "运算符后数值不在0-255之间或是无效整数"},
        LineCase{"a=b+0X10", "", "运算符后数值不在0-255之间或是无效整数"},
        LineCase{"a=b\xe5\x8a\xa0" "c", "", "缺少运算符号"}));

TEST(StripLine, RemovesBlanksAndCommasOnly) {
  // The capital C stays: lowering the case is left to the line check.
  EXPECT_EQ(StripLine(" a = b , + C "), "a=b+C");
  EXPECT_EQ(StripLine(",, ,"), "");
  EXPECT_EQ(StripLine("名 称"), "名称");
}

TEST(ValidateLines, JoinsPassingLinesInLowerCase) {
  testing::FakeCompiler compiler;
  const GridCheck check = ValidateLines({"A = B + C", "", " , ", "d=5"}, compiler);
  EXPECT_TRUE(check.accepted());
  EXPECT_EQ(check.expressions, "a=b+c,d=5");
  EXPECT_TRUE(check.memo_lines.empty());
  // The compiler gets lines already stripped and in lower case, and none for the blank ones.
  EXPECT_EQ(compiler.checked, (std::vector<std::string>{"a=b+c", "d=5"}));
}

TEST(ValidateLines, ListsEveryFailingLineByItsPlace) {
  testing::FakeCompiler compiler;
  const GridCheck check = ValidateLines({"a=b", "a=256", "a=1+2"}, compiler);
  EXPECT_TRUE(check.failed);
  // A single failing line is enough to withhold the whole text, even though "a=b" passed.
  EXPECT_EQ(check.expressions, "");
  // Lines are numbered from 1. "a=1+2" passes CheckExpressionLine, so its refusal comes from a
  // later step.
  EXPECT_EQ(check.memo_lines, (std::vector<std::string>{"第2行语法错误,原因：数值不在0-255之间",
                                                        "第3行语法错误,原因：表达式左边不能均为常量"}));
}

TEST(ValidateLines, AskForStatementsWhenNoneIsThere) {
  testing::FakeCompiler compiler;
  const GridCheck check = ValidateLines({"", " ,", ""}, compiler);
  EXPECT_TRUE(check.empty);
  // Nothing failed, yet an empty list is not accepted either; a caller that looks only at failed
  // would miss this.
  EXPECT_FALSE(check.accepted());
  EXPECT_EQ(check.memo_lines, std::vector<std::string>{"请输入运算表达式！"});
}

}  // namespace
}  // namespace keytool
