/*
 * Turns comma-separated statements into two-byte codes by running them at once on the four
 * registers. The walk cuts the text at commas and hands each piece to compile, which updates the
 * registers that later statements and later walks read. The first failing statement ends the walk
 * and discards the codes gathered so far, but register changes made before it stay.
 */
#include "fake_compiler.h"

#include <charconv>
#include <optional>

namespace belmar_2::fakes {

const char kMessageOfMinus11[] =
    "\xB2\xBB\xB4\xE6\xD4\xDA\xBA\xCF\xB7\xA8\xB5\xC4\xBC\xC4\xB4\xE6\xC6\xF7\xB7\xFB\xBA\xC5";

namespace {

std::optional<int> register_index(std::string_view piece) {
  if (piece.size() == 1 && piece[0] >= 'a' && piece[0] <= 'd') return piece[0] - 'a';
  return std::nullopt;
}

// A register's value or a constant; nullopt for anything else.
std::optional<int> operand(std::string_view piece, const std::array<std::uint8_t, 4>& registers) {
  if (auto r = register_index(piece)) return registers[*r];
  int value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // from_chars stops at the first character it cannot use, so the end check refuses "12z". It also
  // accepts a minus sign, hence the lower bound.
  if (error != std::errc() || end != piece.data() + piece.size() || value < 0 || value > 255) {
    return std::nullopt;
  }
  return value;
}

int compile(std::string_view statement, std::array<std::uint8_t, 4>& registers,
            std::uint8_t code[2]) {
  std::string s;
  for (char c : statement) {
    if (c != ' ') s += c;
  }
  if (s.empty()) return -103;
  // Tested before the shape of the statement, so "a=x" gives -11 and not -101.
  if (s.find('x') != std::string::npos) return -11;
  const auto equals = s.find('=');
  if (equals == std::string::npos) return -101;
  const auto target = register_index(std::string_view(s).substr(0, equals));
  const std::string_view right = std::string_view(s).substr(equals + 1);
  const auto plus = right.find('+');
  std::optional<int> value;
  int kind = 1;
  if (plus == std::string_view::npos) {
    value = operand(right, registers);
  } else {
    kind = 2;
    const auto p = operand(right.substr(0, plus), registers);
    const auto q = operand(right.substr(plus + 1), registers);
    // Sums wrap to a byte: 200+100 = 300 becomes 44. A second plus ends up in the right operand,
    // which then fails to parse.
    if (p && q) value = (*p + *q) & 0xFF;
  }
  // Nothing has been written yet, so a refused statement leaves the registers alone.
  if (!target || !value) return -101;
  registers[*target] = static_cast<std::uint8_t>(*value);
  code[0] = static_cast<std::uint8_t>(0x40 * *target + kind);
  code[1] = static_cast<std::uint8_t>(*value);
  return 0;
}

}  // namespace

int FakeCompiler::compiled_length(std::string_view text) {
  if (text.empty()) return 0;
  int n = 1;
  for (char c : text) n += c == ',' ? 1 : 0;
  // Rounds up to blocks of eight statements: eight give 16, nine give 32.
  return 16 * ((n + 7) / 8);
}

WalkResult FakeCompiler::walk(std::string_view text) {
  ++walks;
  WalkResult result;
  int number = 0;
  while (true) {
    ++number;
    const auto comma = text.find(',');
    std::uint8_t code[2];
    const int r = compile(text.substr(0, comma), registers, code);
    if (r != 0) {
      result.code = r;
      result.failing_statement = number;
      result.codes.clear();
      return result;
    }
    result.codes.push_back(code[0]);
    result.codes.push_back(code[1]);
    if (comma == std::string_view::npos) return result;
    text.remove_prefix(comma + 1);
  }
}

void FakeCompiler::pad(std::span<std::uint8_t> codes, std::size_t first) {
  for (std::size_t k = first; k + 1 < codes.size(); k += 2) {
    codes[k] = 0x0C;
    codes[k + 1] = static_cast<std::uint8_t>(0xF0 + k);
  }
}

std::string FakeCompiler::message(int code) {
  if (code == -11) return kMessageOfMinus11;
  return "code " + std::to_string(code);
}

}  // namespace belmar_2::fakes
