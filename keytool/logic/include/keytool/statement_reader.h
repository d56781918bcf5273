// The reader of one instruction statement, "register = operand [operator operand]", as the
// syntax checker, the evaluator and the code translator all walk it: byte by byte, ASCII
// letters without case. It judges nothing: each of them keeps its own rules on which parts
// it takes and what a missing or odd part means.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

// What a byte of a statement is. The bytes of a double-byte character are read one by one:
// those of UTF-8 are all Other, the second byte of a GBK character may look like a letter
// or an operator.
enum class CharKind { Missing, Register, Digit, Equals, Operator, Other };

// Register: "a" to "d" in either case; Operator: one of & + - < > ^ | * / ~.
CharKind KindOf(char c);
// 0 to 3 for the registers "a" to "d" (either case), -1 for any other character.
int RegisterIndex(char c);

struct StatementPart {
  std::string_view text;  // empty when the statement ends before this part

  bool missing() const { return text.empty(); }
  // The kind of its first byte.
  CharKind kind() const { return missing() ? CharKind::Missing : KindOf(text.front()); }
};

// A statement read into its parts. The parts lie one after the other and together make up
// the whole text; once one is missing, so are all that follow.
class StatementParts {
 public:
  explicit StatementParts(std::string_view statement);
  // The parts point into the reader's own text.
  StatementParts(const StatementParts&) = delete;
  StatementParts& operator=(const StatementParts&) = delete;

  // The statement with its ASCII letters in lower case.
  const std::string& text() const { return text_; }

  StatementPart target;  // byte 1: the register written
  StatementPart assign;  // byte 2: "="
  StatementPart first;   // from byte 3: the run of digits there, else that one byte
  StatementPart op;      // the byte after the first operand: the operator
  StatementPart second;  // all the rest: the second operand

 private:
  std::string text_;
};

}  // namespace keytool
