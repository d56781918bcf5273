/*
 * Encodes T=P or T=c and stores the moved value in the simulated registers. Each form leaves one
 * field of the code without meaning for the move, and that field is filled from the random draw.
 * The draw and the register write come after all checks, so a refused move causes neither.
 */
#include <cstdint>

#include "operand_piece.h"
#include "operation.h"
#include "statement_compilers.h"
#include "statement_pieces.h"

namespace masterkey::compiler {

StatementResult compile_move(std::string_view statement, SimulatedRegisters& registers, const TimeSeededValue& random) {
  MovePieces pieces;
  if (int code = split_move(statement, pieces); code != kOk) return {code, {}};

  const OperandPiece source = recognise_operand(pieces.source);
  if (source.kind == OperandPiece::Kind::kNeither) return {kNoRegister, {}};
  if (source.kind == OperandPiece::Kind::kConstant && (source.value < 0 || source.value > 255)) {
    return {kConstantOutOfRange, {}};
  }

  const OperandPiece dest = recognise_operand(pieces.dest);
  if (dest.kind != OperandPiece::Kind::kRegister) return {kNoRegister, {}};
  const int dst = static_cast<int>(dest.value);

  const std::uint32_t drawn = random();
  InstructionCode code;
  if (source.kind == OperandPiece::Kind::kRegister) {
    const int src = static_cast<int>(source.value);
    code.operation = operation_byte(dst, src, operation::kMoveRegister);
    code.operand = static_cast<std::uint8_t>(drawn & 0xFF);
    // 0x0B 0x00 is the end code: a=a must not end the set in the key.
    if (code.operation == operation::kMoveRegister && code.operand == 0) {
      // A draw of 0x0300 has a zero low byte, so the operand becomes 1 + 3 % 255 = 4; the leading
      // 1 rules out zero.
      code.operand = static_cast<std::uint8_t>(1 + (drawn >> 8) % 255);
    }
    registers[dst] = registers[src];
  } else {
    const auto value = static_cast<std::uint8_t>(source.value);
    // The source field is the spare one here: D=7 with a draw of 6 gives source 2 and the code
    // 0xEA 0x07.
    code.operation = operation_byte(dst, static_cast<int>(drawn % 4), operation::kMoveConstant);
    code.operand = value;
    registers[dst] = value;
  }
  return {kOk, code};
}

}  // namespace masterkey::compiler
