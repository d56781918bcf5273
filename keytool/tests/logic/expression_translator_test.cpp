/*
 * Turns register statements into lines of source text by filling operand names into templates from
 * the [Z] section of a snippet file. A statement that cannot be translated gives an empty string,
 * and one such statement empties the result of its whole list. The final step replaces the
 * CalculateExp placeholder and the Var names with the calls and register names of a function file,
 * in two variants.
 */
#include "keytool/expression_translator.h"

#include <gtest/gtest.h>

#include "keytool/gbk.h"
#include "keytool/instruction_list.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// The operator picks the key: - uses "dec", < uses "lm", > uses "rm", and = with a plain number
// uses "evaluate". The "xor" template holds @1 three times, so every occurrence has to be
// replaced.
constexpr char kSnippets[] =
    "[Z]\r\n"
    "and=@1 &= @2;\r\n"
    "add=@1 += @2;\r\n"
    "dec=@1 -= @2;\r\n"
    "xor=@1 = @1 ^ @2 ^ @1;\r\n"
    "or=@1 |= @2;\r\n"
    "lm=rol(@1, @2);\r\n"
    "rm=ror(@1);\r\n"
    "evaluate=@1 = @2;\r\n";

class Translator : public ::testing::Test {
 protected:
  Translator() { dir.write_file("CodeSnippet.ini", kSnippets); }
  // Must be declared before the path below, which is built from it. Both exist before the
  // constructor body writes the file.
  testsupport::ScratchDir dir;
  std::string snippets = dir.file("CodeSnippet.ini");
};

TEST_F(Translator, OneExpression) {
  struct Case {
    const char* expression;
    const char* line;
  };
  // In lower case, a=a+b and its -, & and | forms give the word CalculateExp. The same statement
  // in upper case, or on other registers, goes through a template: c=c-7 takes "@1 -= @2;" and
  // becomes "Varc -= 7;".
  const Case cases[] = {
      {"a=a+b", "CalculateExp"},  {"a=a-b", "CalculateExp"},
      {"a=a&b", "CalculateExp"},  {"a=a|b", "CalculateExp"},
      {"A=A+B", "Vara += Varb;"},  // the key step only as written
      {"b=b+c", "Varb += Varc;"},  {"c=c-7", "Varc -= 7;"},
      {"d=d&a", "Vard &= Vara;"},  {"a=a|d", "Vara |= Vard;"},
      {"b=b^c", "Varb = Varb ^ Varc ^ Varb;"},
      {"a=12", "Vara = 12;"},      {"a=1x", ""},
      {"a=b", ""},                 {"ab", ""},
      {"a=b+", ""},                {"a=a*b", ""},
      {"a=a<1", "rol(Vara, @2);"},  // the count is not used
      {"c=c>1", "ror(Varc);"},
      {"a=b+c", "Vara += Varc;"},  // the second character is not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(TranslateExpression(c.expression, snippets), c.line);
  }
}

TEST_F(Translator, NothingWithoutTheSnippetFileOrItsKey) {
  // Even a=a+b, whose result is a fixed word, comes back empty when the snippet file is missing.
  EXPECT_EQ(TranslateExpression("a=a+b", dir.file("missing.ini")), "");
  EXPECT_EQ(TranslateExpression("a=a^b", dir.file("missing.ini")), "");
  dir.write_file("partial.ini", "[Z]\r\nadd=@1 += @2;\r\n");
  EXPECT_EQ(TranslateExpression("a=a^b", dir.file("partial.ini")), "");
}

// Blanks and commas at either end are dropped, but an empty item between two statements voids the
// list. Each line, the last one too, is followed by a line break and two blanks.
TEST_F(Translator, Lists) {
  EXPECT_EQ(TranslateExpressionList("a=a^b , c=c>1 ,", snippets),
            "Vara = Vara ^ Varb ^ Vara;\r\n  ror(Varc);\r\n  ");
  EXPECT_EQ(TranslateExpressionList(",,a=12,", snippets), "Vara = 12;\r\n  ");
  EXPECT_EQ(TranslateExpressionList(",a=a^b,,c=c>1,", snippets), "");  // an empty item
  EXPECT_EQ(TranslateExpressionList("a=a^b,a=b", snippets), "");
  EXPECT_EQ(TranslateExpressionList("", snippets), "");
}

TEST(ListItems, CleanAndWalk) {
  EXPECT_EQ(CleanExpressionList(" ,, a = 1 , b=2,, "), "a=1,b=2");
  EXPECT_EQ(CleanExpressionList(",,,"), "");
  std::string item;
  std::size_t pos = 1;
  EXPECT_FALSE(NextListItem("a=1,,b=2", item, pos));
  EXPECT_EQ(item, "a=1");
  // "a=1" fills positions 1 to 3 and the comma is 4, so the next item starts at 5.
  EXPECT_EQ(pos, 5u);
  EXPECT_FALSE(NextListItem("a=1,,b=2", item, pos));
  EXPECT_EQ(item, "");
  EXPECT_TRUE(NextListItem("a=1,,b=2", item, pos));
  EXPECT_EQ(item, "b=2");
  // A call after the last item still returns true, now with an empty item.
  EXPECT_TRUE(NextListItem("a=1,,b=2", item, pos));
  EXPECT_EQ(item, "");
  EXPECT_EQ(OperandName("c"), "Varc");
  // Upper case passes through unchanged here, although TranslateExpression turns A into Vara.
  EXPECT_EQ(OperandName("C"), "C");
  EXPECT_EQ(OperandName("17"), "17");
}

// The placeholder and the Var names are matched without regard to case, as calculateEXP and varb
// show. Variant 1 puts @C1 and then @P1 in its place, variant 2 @C2 and @P2.
TEST_F(Translator, CodeVariants) {
  dir.write_file("t.txt", Utf8ToGbk("@C1=call1(Vara);\r\n@P1=after1;\r\n@C2=call2();\r\n@P2=after2(varb);\r\n"
                                    "@Va=ra\r\n@Vb=rb\r\n@end\r\nbody\r\n"));
  std::string v1, v2;
  FillCalculatePlaceholders("Varb = Varb ^ Varc ^ Varb;\r\n  calculateEXP\r\n  ", dir.file("t.txt"), v1, v2);
  // Registers without a name ("@Vc=" missing) become empty.
  EXPECT_EQ(v1, "rb = rb ^  ^ rb;\r\n  call1(ra);\r\n  after1;\r\n  ");
  EXPECT_EQ(v2, "rb = rb ^  ^ rb;\r\n  call2();\r\n  after2(rb);\r\n  ");
}

}  // namespace
}  // namespace keytool
