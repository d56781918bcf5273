#pragma once
#include <string_view>

namespace masterkey::compiler {

enum class StatementKind {
  kJumpEqual,
  kJumpNotEqual,
  kGoto,
  kJumpGreaterOrEqual,
  kJumpLessOrEqual,
  kEnd,
  kAdd,
  kSubtract,
  kXor,
  kRotateRight,
  kRotateLeft,
  kOr,
  kAnd,
  kMove,
};

// The first kind whose mark the statement contains, in the fixed order of the kinds above.
StatementKind classify_statement(std::string_view statement);

}  // namespace masterkey::compiler
