/*
 * Runs register statements such as a=a+b on four bytes held by the caller. EvaluateExpression
 * splits one statement into its parts, reads the operands, applies the operator and stores the
 * result through a pointer to the target register. EvaluateExpressionList does this for a
 * comma-separated list, each statement seeing the registers as the one before left them. Both
 * return 0 or a negative code, and a failure within a list leaves random bytes in all four
 * registers.
 */
#include "keytool/evaluator.h"

#include <array>
#include <optional>

#include "keytool/clock_random.h"
#include "keytool/instruction_list.h"
#include "keytool/int_text.h"
#include "keytool/statement_reader.h"

namespace keytool {
namespace {

constexpr int kNotAccepted = -1;
constexpr int kZeroDivisor = -2;

using Registers = std::array<std::uint8_t*, 4>;

// x is widened to int, so the bit shifted out is dropped only by the cast, and x >> 7 puts it back
// at the bottom: 0x81 becomes 0x103, then 0x03.
std::uint8_t RotateLeft(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) | (x >> 7)); }
std::uint8_t RotateRight(std::uint8_t x) { return static_cast<std::uint8_t>((x >> 1) | (x << 7)); }

// An operand's value: an integer (of the standard conversion) modulo 256, or a register
// standing alone; nothing for anything else.
std::optional<std::uint8_t> OperandValue(const StatementPart& operand, const Registers& regs) {
  if (operand.kind() == CharKind::Digit) {
    const auto value = StrToInt(operand.text);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
  }
  if (operand.kind() == CharKind::Register && operand.text.size() == 1)
    return *regs[static_cast<std::size_t>(RegisterIndex(operand.text[0]))];
  return std::nullopt;
}

// x op y into result: 0, or the code of a failure.
int Apply(char op, std::uint8_t x, std::uint8_t y, std::uint8_t& result) {
  switch (op) {
    case '&': result = x & y; return 0;
    case '|': result = x | y; return 0;
    case '^': result = x ^ y; return 0;
    case '+': result = static_cast<std::uint8_t>(x + y); return 0;
    // Wraps modulo 256: 3 - 5 gives 254.
    case '-': result = static_cast<std::uint8_t>(x - y); return 0;
    case '*': result = static_cast<std::uint8_t>(x * y); return 0;
    case '/':
      if (y == 0) return kZeroDivisor;
      result = static_cast<std::uint8_t>(x / y);
      return 0;
    case '~':
      // '~' is the remainder here, so 17 ~ 5 gives 2, and it needs a nonzero divisor just as '/'
      // does.
      if (y == 0) return kZeroDivisor;
      result = static_cast<std::uint8_t>(x % y);
      return 0;
    case '<': result = RotateLeft(x); return 0;   // the second operand only has to be there
    case '>': result = RotateRight(x); return 0;
    default: return kNotAccepted;
  }
}

}  // namespace

int EvaluateExpression(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d,
                       std::string_view statement) {
  const Registers regs = {&a, &b, &c, &d};
  const StatementParts s(statement);
  if (s.target.kind() != CharKind::Register || s.assign.kind() != CharKind::Equals) return kNotAccepted;
  const auto x = OperandValue(s.first, regs);
  if (!x) return kNotAccepted;
  // Without an operator this is already the whole result, as in a=5.
  std::uint8_t result = *x;
  if (!s.op.missing()) {
    const auto y = OperandValue(s.second, regs);
    if (!y) return kNotAccepted;
    // Returning here leaves the target unchanged, as the register is written only after Apply
    // succeeds.
    if (const int code = Apply(s.op.text[0], *x, *y, result); code != 0) return code;
  }
  *regs[static_cast<std::size_t>(RegisterIndex(s.target.text[0]))] = result;
  return 0;
}

int EvaluateExpressionList(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d,
                           std::string_view list) {
  std::size_t pos = 1;
  std::string statement;
  for (;;) {
    const bool last = NextListItem(list, statement, pos);
    const int code = EvaluateExpression(a, b, c, d, statement);
    if (code != 0) {
      // The results of the statements before the failing one are overwritten too, so no partly
      // computed values reach the caller.
      Randomize();
      for (std::uint8_t* r : {&a, &b, &c, &d}) *r = static_cast<std::uint8_t>(Random(255));
      return code;
    }
    if (last) return 0;
  }
}

}  // namespace keytool
