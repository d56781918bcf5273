/*
 * Cuts a statement by position into target, assign, first operand, operator and second operand,
 * and classes single characters. It rejects nothing: the caller judges the parts by their kind.
 */
#include "keytool/statement_reader.h"

#include "keytool/text_edit.h"

namespace keytool {
namespace {

constexpr std::string_view kOperators = "&+-<>^|*/~";

// Takes the next length bytes of the text from pos on (fewer at its end) as a part.
StatementPart Take(std::string_view text, std::size_t& pos, std::size_t length) {
  StatementPart part;
  if (pos >= text.size()) return part;
  part.text = text.substr(pos, length);
  pos += part.text.size();
  return part;
}

std::size_t DigitRunLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && KindOf(text[end]) == CharKind::Digit) ++end;
  return end - pos;
}

}  // namespace

CharKind KindOf(char c) {
  if (RegisterIndex(c) >= 0) return CharKind::Register;
  if (c >= '0' && c <= '9') return CharKind::Digit;
  if (c == '=') return CharKind::Equals;
  if (kOperators.find(c) != std::string_view::npos) return CharKind::Operator;
  return CharKind::Other;
}

int RegisterIndex(char c) {
  if (c >= 'a' && c <= 'd') return c - 'a';
  if (c >= 'A' && c <= 'D') return c - 'A';
  return -1;
}

StatementParts::StatementParts(std::string_view statement) : text_(ToLowerAscii(statement)) {
  const std::string_view text = text_;
  std::size_t pos = 0;
  target = Take(text, pos, 1);
  assign = Take(text, pos, 1);
  // A run of digits is taken whole, anything else as one character: a=12+b gives 12, then + and b.
  // In a=b nothing is left for op and second.
  const std::size_t digits = DigitRunLength(text, pos);
  first = Take(text, pos, digits > 0 ? digits : 1);
  op = Take(text, pos, 1);
  // Takes all the rest, so that surplus characters stay visible to the caller: a=b+12x gives 12x.
  second = Take(text, pos, std::string_view::npos);
}

}  // namespace keytool
