/*
 * Cuts statements into views of the caller's text, copying nothing, so the pieces are valid only
 * as long as that text. Each splitter finds its separators from left to right, checks the piece
 * lengths and writes its output last, so a failure leaves the output untouched. What the pieces
 * mean is left to the statement compilers.
 */
#include "statement_pieces.h"

#include <initializer_list>

#include "masterkey/compiler/instruction_code.h"
#include "masterkey/result_codes.h"

namespace masterkey::compiler {
namespace {

int check_lengths(std::initializer_list<std::string_view> pieces) {
  // Blanks count towards the length. The walk sets no length limit for the last statement, so for
  // that one this is the check that bounds the pieces.
  for (std::string_view piece : pieces) {
    if (piece.size() > kMaxPieceLength) return kPieceTooLong;
  }
  return kOk;
}

}  // namespace

int split_binary(std::string_view statement, BinaryPieces& pieces) {
  const auto equals = statement.find('=');
  if (equals == std::string_view::npos) return kNoAssignmentSign;
  // Searching after the "=" keeps an operator character in the destination from being taken for
  // the operator. For A=B+12 the cuts at 1 and 3 give A, B and 12.
  const auto op = statement.find_first_of("+-^|&<>", equals + 1);
  if (op == std::string_view::npos) return kNoOperator;
  BinaryPieces found{statement.substr(0, equals), statement.substr(equals + 1, op - equals - 1),
                     statement.substr(op + 1)};
  if (int code = check_lengths({found.dest, found.first, found.second}); code != kOk) return code;
  pieces = found;
  return kOk;
}

int split_move(std::string_view statement, MovePieces& pieces) {
  const auto equals = statement.find('=');
  if (equals == std::string_view::npos) return kNoMoveSign;
  MovePieces found{statement.substr(0, equals), statement.substr(equals + 1)};
  if (int code = check_lengths({found.dest, found.source}); code != kOk) return code;
  pieces = found;
  return kOk;
}

int split_jump(std::string_view statement, std::string_view comparison, JumpPieces& pieces) {
  const auto at = statement.find(comparison);
  if (at == std::string_view::npos) return kNoComparison;
  const auto right = at + comparison.size();
  // Starting after the comparison keeps a "to" in the left piece from matching. A>=2to5 is cut at
  // 1 and 4 into A, 2 and 5.
  const auto to = statement.find("to", right);
  if (to == std::string_view::npos) return kNoTo;
  JumpPieces found{statement.substr(0, at), statement.substr(right, to - right), statement.substr(to + 2)};
  if (int code = check_lengths({found.left, found.right, found.target}); code != kOk) return code;
  pieces = found;
  return kOk;
}

int split_goto(std::string_view statement, std::string_view& target) {
  const auto at = statement.find("goto");
  if (at == std::string_view::npos) return kNoGoto;
  const std::string_view found = statement.substr(at + 4);
  if (int code = check_lengths({found}); code != kOk) return code;
  target = found;
  return kOk;
}

}  // namespace masterkey::compiler
