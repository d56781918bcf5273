/*
 * Checks how a statement such as "a=b+c" is split into at most five parts and how single
 * characters are classed. The split goes by place and not by meaning: the first byte is the target
 * and the second stands where "=" belongs, whatever they are, so malformed text still gives parts.
 * A part's kind is that of its first byte, which leaves it to the caller to decide whether the
 * kinds make a valid statement. The table test compares the parts that are present with the
 * expected ones and then joins them to see that they cover the whole text.
 */
#include "keytool/statement_reader.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

namespace keytool {
namespace {

struct Part {
  CharKind kind;
  std::string text;
  // EXPECT_EQ on vectors of parts needs this comparison.
  bool operator==(const Part&) const = default;
};

// Bytes outside printable ASCII as \xNN, so that test names stay plain text.
void PrintBytes(std::string_view text, std::ostream* out) {
  *out << '"';
  // Unsigned, so that 0xBC prints as two hex digits; a signed char would become a negative int and
  // print as ffffffbc.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) *out << c;
    else *out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c) << std::dec;
  }
  *out << '"';
}

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand in the same
// namespace as Part.
void PrintTo(const Part& p, std::ostream* out) {
  // Indexed by the numeric value of the kind, so the names must keep the order of the enumerators
  // in CharKind.
  static constexpr const char* kNames[] = {"Missing", "Register", "Digit", "Equals", "Operator", "Other"};
  *out << kNames[static_cast<int>(p.kind)] << ' ';
  PrintBytes(p.text, out);
}

// The parts that are there, in their order: target, "=", first operand, operator, second.
std::vector<Part> PresentParts(const StatementParts& s) {
  std::vector<Part> parts;
  // Absent parts are skipped and not listed as empty, so "a=" gives two entries. The text is
  // copied into a string of its own.
  for (const StatementPart* p : {&s.target, &s.assign, &s.first, &s.op, &s.second})
    if (!p->missing()) parts.push_back({p->kind(), std::string(p->text)});
  return parts;
}

struct ReadCase {
  std::string statement;
  std::vector<Part> parts;
};

void PrintTo(const ReadCase& c, std::ostream* out) { PrintBytes(c.statement, out); }

constexpr CharKind R = CharKind::Register, D = CharKind::Digit, E = CharKind::Equals,
                   O = CharKind::Operator, X = CharKind::Other;

class ReadStatement : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadStatement, GivesItsParts) {
  const ReadCase& c = GetParam();
  const StatementParts s(c.statement);
  EXPECT_EQ(PresentParts(s), c.parts);
  std::string joined;
  for (const Part& p : PresentParts(s)) joined += p.text;
  // No byte may be lost or read twice, even in malformed text. The comparison is with the text as
  // the reader holds it, in lower case, and not with the statement passed in.
  EXPECT_EQ(joined, s.text());
}

// A first operand that starts with a digit runs to the last digit in a row, while another one is a
// single byte. So "12345" gives target "1", "2" in the place of "=", and first operand "345";
// "a=bc" gives operand "b", with "c" in the operator's place and no second operand. Values are not
// judged here: 256 is read just like 255. The last case passes its length of 4, since the string
// would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Statements, ReadStatement,
    ::testing::Values(
        ReadCase{"a=b+c", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {R, "c"}}},
        // Letters are read in lower case.
        ReadCase{"D=A^B", {{R, "d"}, {E, "="}, {R, "a"}, {O, "^"}, {R, "b"}}},
        ReadCase{"a=255", {{R, "a"}, {E, "="}, {D, "255"}}},
        ReadCase{"a=256", {{R, "a"}, {E, "="}, {D, "256"}}},
        ReadCase{"b=255&256", {{R, "b"}, {E, "="}, {D, "255"}, {O, "&"}, {D, "256"}}},
        ReadCase{"c=0-d", {{R, "c"}, {E, "="}, {D, "0"}, {O, "-"}, {R, "d"}}},
        ReadCase{"a=b<9", {{R, "a"}, {E, "="}, {R, "b"}, {O, "<"}, {D, "9"}}},
        ReadCase{"a=b>1", {{R, "a"}, {E, "="}, {R, "b"}, {O, ">"}, {D, "1"}}},
        ReadCase{"a=b|c", {{R, "a"}, {E, "="}, {R, "b"}, {O, "|"}, {R, "c"}}},
        ReadCase{"a=16*16", {{R, "a"}, {E, "="}, {D, "16"}, {O, "*"}, {D, "16"}}},
        ReadCase{"a=7/2", {{R, "a"}, {E, "="}, {D, "7"}, {O, "/"}, {D, "2"}}},
        ReadCase{"a=7~2", {{R, "a"}, {E, "="}, {D, "7"}, {O, "~"}, {D, "2"}}},
        // The second operand is all the rest, whatever it holds.
        ReadCase{"A=B+0X10", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {D, "0x10"}}},
        ReadCase{"a=b+cd", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {R, "cd"}}},
        ReadCase{"a=b++", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {O, "+"}}},
        // A first operand that is no number is one byte, whatever follows.
        ReadCase{"a=bc", {{R, "a"}, {E, "="}, {R, "b"}, {R, "c"}}},
        ReadCase{"a=xyz", {{R, "a"}, {E, "="}, {X, "x"}, {X, "y"}, {X, "z"}}},
        ReadCase{"a=12345678901", {{R, "a"}, {E, "="}, {D, "12345678901"}}},
        ReadCase{"a=1b", {{R, "a"}, {E, "="}, {D, "1"}, {R, "b"}}},
        ReadCase{"a=b%1", {{R, "a"}, {E, "="}, {R, "b"}, {X, "%"}, {D, "1"}}},
        // Blanks are bytes like any other: callers take them out first.
        ReadCase{"a = b", {{R, "a"}, {X, " "}, {E, "="}, {X, " "}, {R, "b"}}},
        ReadCase{"a=b+ 1", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {X, " 1"}}},
        // Each byte of a double-byte character is read on its own (UTF-8 and GBK alike).
        ReadCase{"a=\xe5\x8a\xa0", {{R, "a"}, {E, "="}, {X, "\xe5"}, {X, "\x8a"}, {X, "\xa0"}}},
        ReadCase{"a=b+\xbc\xd3", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}, {X, "\xbc\xd3"}}},
        ReadCase{"\xbc\xd3=1", {{X, "\xbc"}, {X, "\xd3"}, {E, "="}, {D, "1"}}},
        ReadCase{"a=\x81|b", {{R, "a"}, {E, "="}, {X, "\x81"}, {O, "|"}, {R, "b"}}},
        // Short and malformed statements: the parts end where the text does.
        ReadCase{"", {}}, ReadCase{"a", {{R, "a"}}}, ReadCase{"a=", {{R, "a"}, {E, "="}}},
        ReadCase{"a=b+", {{R, "a"}, {E, "="}, {R, "b"}, {O, "+"}}},
        ReadCase{"e:1", {{X, "e"}, {X, ":"}, {D, "1"}}},
        ReadCase{"=a", {{E, "="}, {R, "a"}}},
        ReadCase{"12345", {{D, "1"}, {D, "2"}, {D, "345"}}},
        ReadCase{"a=,b", {{R, "a"}, {E, "="}, {X, ","}, {R, "b"}}},
        ReadCase{std::string("a=\0b", 4), {{R, "a"}, {E, "="}, {X, std::string(1, '\0')}, {R, "b"}}}));

TEST(CharKinds, RegistersDigitsAndTheTenOperators) {
  for (char c : std::string("abcdABCD")) EXPECT_EQ(KindOf(c), CharKind::Register) << c;
  for (char c : std::string("0123456789")) EXPECT_EQ(KindOf(c), CharKind::Digit) << c;
  // More operators than an expression line may use: CheckExpressionLine refuses "a=b*c" and
  // "a=b/c" for lack of an operator.
  for (char c : std::string("&+-<>^|*/~")) EXPECT_EQ(KindOf(c), CharKind::Operator) << c;
  EXPECT_EQ(KindOf('='), CharKind::Equals);
  // Takes in "e", the first letter after the registers, and two bytes above 0x7F, which are
  // negative where char is signed.
  for (char c : std::string("eEzZ%!:, \x80\xff")) EXPECT_EQ(KindOf(c), CharKind::Other) << c;
  // Checked by itself, because a NUL inside the literal above would end the string there.
  EXPECT_EQ(KindOf('\0'), CharKind::Other);
  EXPECT_EQ(RegisterIndex('a'), 0);
  EXPECT_EQ(RegisterIndex('D'), 3);
  // -1 means no register, so a caller has to test for it before using the result as an index.
  EXPECT_EQ(RegisterIndex('e'), -1);
  EXPECT_EQ(RegisterIndex('='), -1);
}

}  // namespace
}  // namespace keytool
