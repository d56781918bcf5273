// What an operand piece of a statement stands for.
#pragma once
#include <cstdint>
#include <string_view>

namespace masterkey::compiler {

struct OperandPiece {
  enum class Kind { kRegister, kConstant, kNeither };
  Kind kind = Kind::kNeither;
  std::int64_t value = 0;  // the register index, or the constant
};

// A register letter anywhere wins (A before B before C before D, either case); otherwise a
// piece with a digit anywhere is a constant whose value is the number at its start.
OperandPiece recognise_operand(std::string_view piece);

bool contains_digit(std::string_view piece);

// The decimal number at the start of the piece after blanks and an optional sign; 0 when the
// piece does not start that way. Saturates far outside every range the compiler accepts.
std::int64_t leading_number(std::string_view piece);

}  // namespace masterkey::compiler
