/*
 * Encodes conditional jumps and gotos as a signed distance, the target statement's number minus
 * that of the jump itself. Both forms share the kJump operation nibble and are told apart by the
 * condition in the low nibble of the operand. The simulated registers are neither read nor
 * changed.
 */
#include <cstdint>

#include "operand_piece.h"
#include "operation.h"
#include "statement_compilers.h"
#include "statement_pieces.h"

namespace masterkey::compiler {
namespace {

struct Comparison {
  std::string_view text;
  std::uint8_t condition;  // with a constant on the right
};

Comparison comparison_of(StatementKind kind) {
  switch (kind) {
    case StatementKind::kJumpEqual: return {"==", condition::kEqual};
    case StatementKind::kJumpNotEqual: return {"!=", condition::kNotEqual};
    case StatementKind::kJumpGreaterOrEqual: return {">=", condition::kGreaterOrEqual};
    default: return {"<=", condition::kLessOrEqual};
  }
}

// The offset from this statement to the target statement; kNoRegister when there is no number.
int jump_offset(std::string_view target, std::int64_t number, std::int64_t& offset) {
  // Without a digit leading_number would return 0, which would pass for a target number, so the
  // missing number has to be caught first.
  if (!contains_digit(target)) return kNoRegister;
  offset = leading_number(target) - number;
  return kOk;
}

}  // namespace

StatementResult compile_conditional_jump(StatementKind kind, std::string_view statement, std::int64_t number) {
  const Comparison comparison = comparison_of(kind);
  JumpPieces pieces;
  if (int code = split_jump(statement, comparison.text, pieces); code != kOk) return {code, {}};

  const OperandPiece left = recognise_operand(pieces.left);
  if (left.kind != OperandPiece::Kind::kRegister) return {kNoRegister, {}};

  const OperandPiece right = recognise_operand(pieces.right);
  std::uint8_t condition = comparison.condition;
  if (right.kind == OperandPiece::Kind::kRegister) {
    // The register forms become 2, 3, 7 and 8, which keeps them clear of the constant forms and of
    // kGoto, 4.
    condition += condition::kRegisterOffset;
  } else if (right.kind == OperandPiece::Kind::kConstant) {
    // The constant has to fit the two-bit source field; operation_byte would mask a 4 to 0.
    if (right.value < 0 || right.value > 3) return {kJumpConstantOutOfRange, {}};
  } else {
    return {kNoRegister, {}};
  }

  std::int64_t offset = 0;
  if (int code = jump_offset(pieces.target, number, offset); code != kOk) return {code, {}};
  // The distance gets four bits in two's complement, so a wider one would lose its upper bits
  // below. Zero, a jump to itself, is accepted.
  if (offset < -7 || offset > 7) return {kJumpOutOfRange, {}};

  // The constant itself, like a register index, goes into the source field.
  const auto operation = operation_byte(static_cast<int>(left.value), static_cast<int>(right.value), operation::kJump);
  // In statement 5, A==2to3 has offset -2, whose low nibble is 0xE. With condition 0 the operand
  // is 0xE0, after the operation byte 0x2E.
  const auto operand = static_cast<std::uint8_t>(((offset & 0x0F) << 4) | condition);
  return {kOk, {operation, operand}};
}

StatementResult compile_goto(std::string_view statement, std::int64_t number) {
  std::string_view target;
  if (int code = split_goto(statement, target); code != kOk) return {code, {}};
  std::int64_t offset = 0;
  if (int code = jump_offset(target, number, offset); code != kOk) return {code, {}};
  // Eight bits hold the distance here, split over both bytes, hence the wider range than for a
  // conditional jump.
  if (offset < -127 || offset > 127) return {kGotoOutOfRange, {}};

  // The 8-bit offset is split: high nibble in the operation byte, low nibble above the condition.
  const auto o = static_cast<std::uint8_t>(offset & 0xFF);
  // An offset of -3 is 0xFD, which gives 0xFE 0xD4: F and D carry the distance, E is the jump and
  // 4 the goto condition.
  return {kOk, {static_cast<std::uint8_t>((o & 0xF0) | operation::kJump),
                static_cast<std::uint8_t>(((o << 4) & 0xFF) | condition::kGoto)}};
}

}  // namespace masterkey::compiler
