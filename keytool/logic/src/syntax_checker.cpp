#include "keytool/syntax_checker.h"

#include "keytool/compiler_control.h"
#include "keytool/gbk.h"
#include "keytool/int_text.h"
#include "keytool/statement_reader.h"

namespace keytool {
namespace {

// The editor lets through only the operators the key computes.
bool IsEditorOperator(char c) { return std::string_view("&+-<>^|").find(c) != std::string_view::npos; }

// Checks a run of decimal digits as a first operand; empty reason when it is fine.
const char* FirstOperandReason(std::string_view digits) {
  const auto value = StrToInt(digits);
  if (!value) return "数值不是有效整数";
  if (*value < 0 || *value > 255) return "数值不在0-255之间";
  return "";
}

// Checks what follows the operator; empty reason when it is fine.
const char* SecondOperandReason(const StatementPart& operand) {
  if (operand.missing()) return "运算符后缺少寄存器符或数值";
  if (operand.kind() == CharKind::Digit) {
    // Decimal digits only: the compiler reads a constant's leading decimal digits, so a
    // hexadecimal operand would compile to something other than what the line says.
    const auto value = IsDecimalDigits(operand.text) ? StrToInt(operand.text) : std::nullopt;
    if (!value || *value < 0 || *value > 255) return "运算符后数值不在0-255之间或是无效整数";
    return "";
  }
  if (operand.kind() == CharKind::Register) return operand.text.size() == 1 ? "" : "最后字符无效";
  return "运算符后是无效寄存器符号";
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
  const StatementParts line(input);
  if (line.target.kind() != CharKind::Register) return fail("首字符是无效寄存器符号");
  if (line.assign.kind() != CharKind::Equals) return fail("缺少等号");
  if (line.first.kind() == CharKind::Digit) {
    const char* why = FirstOperandReason(line.first.text);
    if (*why) return fail(why);
  } else if (line.first.kind() != CharKind::Register) {
    return fail("等号右边是无效寄存器符号");
  }
  if (line.op.missing()) return line.text();
  if (!IsEditorOperator(line.op.text[0])) return fail("缺少运算符号");
  const char* why = SecondOperandReason(line.second);
  if (*why) return fail(why);
  return line.text();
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
