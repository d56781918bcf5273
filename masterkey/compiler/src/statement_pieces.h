// Cutting a statement into its pieces. Each splitter returns kOk or the statement's code; a
// piece over kMaxPieceLength characters is refused with kPieceTooLong.
#pragma once
#include <string_view>

namespace masterkey::compiler {

// T=P?Q, cut at the first "=" and at the first of "+-^|&<>" after it.
struct BinaryPieces {
  std::string_view dest, first, second;
};
int split_binary(std::string_view statement, BinaryPieces& pieces);

// T=operand, cut at the first "=".
struct MovePieces {
  std::string_view dest, source;
};
int split_move(std::string_view statement, MovePieces& pieces);

// L cmp R to N, cut at the first comparison and the first "to" after it.
struct JumpPieces {
  std::string_view left, right, target;
};
int split_jump(std::string_view statement, std::string_view comparison, JumpPieces& pieces);

// The target after the first "goto".
int split_goto(std::string_view statement, std::string_view& target);

}  // namespace masterkey::compiler
