#include "keytool/syntax_checker.h"

#include "keytool/compiler_control.h"
#include "keytool/gbk.h"
#include "keytool/int_text.h"

namespace keytool {
namespace {

bool IsRegister(char c) { return c >= 'a' && c <= 'd'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOperator(char c) {
  return c == '&' || c == '+' || c == '-' || c == '<' || c == '>' || c == '^' || c == '|';
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Checks a run of decimal digits as a first operand; empty reason when it is fine.
const char* FirstOperandReason(std::string_view digits) {
  const auto value = StrToInt(digits);
  if (!value) return "数值不是有效整数";
  if (*value < 0 || *value > 255) return "数值不在0-255之间";
  return "";
}

}  // namespace

std::string StripLine(std::string_view text) {
  std::string stripped;
  for (char c : text)
    if (c != ' ' && c != ',') stripped += c;
  return stripped;
}

std::optional<std::string> CheckExpressionLine(std::string_view input, std::string& reason) {
  const auto fail = [&reason](const char* why) -> std::optional<std::string> {
    reason = why;
    return std::nullopt;
  };
  // A line's length counts the bytes the line has in GBK, as the project file holds it: a
  // double-byte character is two.
  if (Utf8ToGbk(input).size() <= 2) return fail("表达式不完整");
  const std::size_t n = input.size();
  const std::string line = AsciiLower(input);
  if (!IsRegister(line[0])) return fail("首字符是无效寄存器符号");
  if (line[1] != '=') return fail("缺少等号");

  std::size_t op;  // index of the operator
  if (IsDigit(line[2])) {
    std::size_t end = 2;
    while (end < n && IsDigit(line[end])) ++end;
    const char* why = FirstOperandReason(std::string_view(line).substr(2, end - 2));
    if (*why) return fail(why);
    if (end == n) return line;
    op = end;
  } else if (IsRegister(line[2])) {
    if (n == 3) return line;
    op = 3;
  } else {
    return fail("等号右边是无效寄存器符号");
  }

  if (!IsOperator(line[op])) return fail("缺少运算符号");
  if (op + 1 == n) return fail("运算符后缺少寄存器符或数值");
  const char next = line[op + 1];
  if (IsDigit(next)) {
    // Decimal digits only: the compiler reads a constant's leading decimal digits, so a
    // hexadecimal operand would compile to something other than what the line says.
    const std::string_view operand = std::string_view(line).substr(op + 1);
    const auto value = IsDecimalDigits(operand) ? StrToInt(operand) : std::nullopt;
    if (!value || *value < 0 || *value > 255) return fail("运算符后数值不在0-255之间或是无效整数");
    return line;
  }
  if (IsRegister(next)) {
    if (op + 2 == n) return line;
    return fail("最后字符无效");
  }
  return fail("运算符后是无效寄存器符号");
}

GridCheck ValidateLines(const std::vector<std::string>& cells, CompilerControl& compiler) {
  GridCheck check;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    const std::string stripped = StripLine(cells[r]);
    if (stripped.empty()) continue;
    const std::string prefix = "第" + std::to_string(r + 1) + "行语法错误,原因：";
    std::string reason;
    const auto line = CheckExpressionLine(stripped, reason);
    if (!line) {
      check.failed = true;
      check.memo_lines.push_back(prefix + reason);
      check.last_reason = reason;
      continue;
    }
    const std::int16_t code = compiler.CheckExpress(*line);
    if (code != 0) {
      check.failed = true;
      check.memo_lines.push_back(prefix + compiler.GetErrorMessage(code));
      continue;
    }
    if (!check.expressions.empty()) check.expressions += ',';
    check.expressions += *line;
  }
  if (check.failed) {
    check.expressions.clear();
  } else if (check.expressions.empty()) {
    check.empty = true;
    check.memo_lines.push_back("请输入运算表达式！");
  }
  return check;
}

}  // namespace keytool
