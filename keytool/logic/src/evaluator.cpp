#include "keytool/evaluator.h"

#include "keytool/clock_random.h"
#include "keytool/instruction_list.h"
#include "keytool/int_text.h"

namespace keytool {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int RegisterIndex(char c) { return c >= 'A' && c <= 'D' ? c - 'A' : -1; }

std::uint8_t RotateLeft(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) | (x >> 7)); }
std::uint8_t RotateRight(std::uint8_t x) { return static_cast<std::uint8_t>((x >> 1) | (x << 7)); }

}  // namespace

int EvaluateExpression(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d,
                       std::string_view statement) {
  const std::size_t n = statement.size();
  if (n < 3) return -1;
  std::string s(statement);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  std::uint8_t* regs[4] = {&a, &b, &c, &d};

  const int dest = RegisterIndex(s[0]);
  if (dest < 0 || s[1] != '=') return -1;

  std::uint8_t x;
  std::size_t op;
  if (IsDigit(s[2])) {
    std::size_t end = 2;
    while (end < n && IsDigit(s[end])) ++end;
    const auto value = StrToInt(std::string_view(s).substr(2, end - 2));
    if (!value) return -1;
    x = static_cast<std::uint8_t>(*value);
    if (end == n) {
      *regs[dest] = x;
      return 0;
    }
    op = end;
  } else if (const int source = RegisterIndex(s[2]); source >= 0) {
    x = *regs[source];
    if (n == 3) {
      *regs[dest] = x;
      return 0;
    }
    op = 3;
  } else {
    return -1;
  }

  if (op + 1 >= n) return -1;
  std::uint8_t y;
  if (IsDigit(s[op + 1])) {
    const auto value = StrToInt(std::string_view(s).substr(op + 1));
    if (!value) return -1;
    y = static_cast<std::uint8_t>(*value);
  } else if (const int source = RegisterIndex(s[op + 1]); source >= 0 && op + 2 == n) {
    y = *regs[source];
  } else {
    return -1;
  }

  std::uint8_t result;
  switch (s[op]) {
    case '&': result = x & y; break;
    case '|': result = x | y; break;
    case '^': result = x ^ y; break;
    case '+': result = static_cast<std::uint8_t>(x + y); break;
    case '-': result = static_cast<std::uint8_t>(x - y); break;
    case '*': result = static_cast<std::uint8_t>(x * y); break;
    case '/':
      if (y == 0) return -2;
      result = static_cast<std::uint8_t>(x / y);
      break;
    case '~':
      if (y == 0) return -2;
      result = static_cast<std::uint8_t>(x % y);
      break;
    case '<': result = RotateLeft(x); break;
    case '>': result = RotateRight(x); break;
    default: return -1;
  }
  *regs[dest] = result;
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
      Randomize();
      for (std::uint8_t* r : {&a, &b, &c, &d}) *r = static_cast<std::uint8_t>(Random(255));
      return code;
    }
    if (last) return 0;
  }
}

}  // namespace keytool
