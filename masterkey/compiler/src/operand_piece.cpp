/*
 * Decides whether a piece of a statement is a register or a constant, and reads its number.
 * Characters around a register letter or after a number are ignored, so blanks need no stripping
 * beforehand.
 */
#include "operand_piece.h"

#include <algorithm>
#include <array>

namespace masterkey::compiler {
namespace {

// Large enough to fail every range check, yet small enough that one more digit, or subtracting a
// statement number, stays within 64 bits.
constexpr std::int64_t kSaturation = 1'000'000'000'000'000;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool contains_digit(std::string_view piece) { return std::any_of(piece.begin(), piece.end(), is_digit); }

std::int64_t leading_number(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size() && is_blank(piece[i])) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
    negative = piece[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < piece.size() && is_digit(piece[i]); ++i) {
    value = std::min(value * 10 + (piece[i] - '0'), kSaturation);
  }
  return negative ? -value : value;
}

OperandPiece recognise_operand(std::string_view piece) {
  static constexpr std::array<std::string_view, 4> kLetters{"Aa", "Bb", "Cc", "Dd"};
  // Letters are tried before digits, so a piece such as 1B is register B and not the constant 1.
  for (std::size_t index = 0; index < kLetters.size(); ++index) {
    if (piece.find_first_of(kLetters[index]) != std::string_view::npos) {
      return {OperandPiece::Kind::kRegister, static_cast<std::int64_t>(index)};
    }
  }
  if (contains_digit(piece)) return {OperandPiece::Kind::kConstant, leading_number(piece)};
  return {};
}

}  // namespace masterkey::compiler
