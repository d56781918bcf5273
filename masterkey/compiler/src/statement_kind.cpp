/*
 * Picks a statement's kind by searching it for a fixed list of marks, where the first mark in list
 * order wins, wherever it stands in the text.
 */
#include "statement_kind.h"

#include <array>
#include <utility>

namespace masterkey::compiler {

StatementKind classify_statement(std::string_view statement) {
  // The order matters: "<=" must win over "<", "goto" over "end", and so on.
  static constexpr std::array<std::pair<std::string_view, StatementKind>, 13> kMarks{{
      {"==", StatementKind::kJumpEqual},
      {"!=", StatementKind::kJumpNotEqual},
      {"goto", StatementKind::kGoto},
      {">=", StatementKind::kJumpGreaterOrEqual},
      {"<=", StatementKind::kJumpLessOrEqual},
      {"end", StatementKind::kEnd},
      {"+", StatementKind::kAdd},
      {"-", StatementKind::kSubtract},
      {"^", StatementKind::kXor},
      {">", StatementKind::kRotateRight},
      {"<", StatementKind::kRotateLeft},
      {"|", StatementKind::kOr},
      {"&", StatementKind::kAnd},
  }};
  // A>=2to5 also contains ">", but ">=" is tried earlier and makes it a jump rather than a
  // rotation.
  for (const auto& [mark, kind] : kMarks) {
    if (statement.find(mark) != std::string_view::npos) return kind;
  }
  // No mark is not an error here; a text without "=" is refused later, by split_move.
  return StatementKind::kMove;
}

}  // namespace masterkey::compiler
