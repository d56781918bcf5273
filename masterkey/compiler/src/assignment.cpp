/*
 * Encodes a T=P?Q statement as one two-byte code and at the same time evaluates it on the
 * simulated registers. The statement is cut into pieces first, then P, Q and T are recognised in
 * that order, so the earliest bad piece in that order decides the result code. The values of P and
 * Q are read before T is written, which lets A=A+B work from the old A.
 */
#include <cstdint>

#include "operand_piece.h"
#include "operation.h"
#include "statement_compilers.h"
#include "statement_pieces.h"

namespace masterkey::compiler {
namespace {

std::uint8_t operation_of(StatementKind kind) {
  switch (kind) {
    case StatementKind::kAdd: return operation::kAdd;
    case StatementKind::kSubtract: return operation::kSubtract;
    case StatementKind::kAnd: return operation::kAnd;
    case StatementKind::kOr: return operation::kOr;
    case StatementKind::kXor: return operation::kXor;
    case StatementKind::kRotateRight: return operation::kRotateRight;
    // kRotateLeft lands here. The caller must pass an assignment kind, since any other kind would
    // also be encoded as a left rotation.
    default: return operation::kRotateLeft;
  }
}

bool is_rotation(StatementKind kind) {
  return kind == StatementKind::kRotateRight || kind == StatementKind::kRotateLeft;
}

bool is_byte(std::int64_t value) { return value >= 0 && value <= 255; }

// The software's own evaluation; rotations turn by one bit whatever the count.
std::uint8_t evaluate(StatementKind kind, std::uint8_t p, std::uint8_t q) {
  switch (kind) {
    // The operands widen to int, so the cast wraps the result back to a byte: 250+10 gives 4, and
    // 3-5 below gives 254.
    case StatementKind::kAdd: return static_cast<std::uint8_t>(p + q);
    case StatementKind::kSubtract: return static_cast<std::uint8_t>(p - q);
    case StatementKind::kAnd: return p & q;
    case StatementKind::kOr: return p | q;
    case StatementKind::kXor: return p ^ q;
    // The bit shifted out re-enters at the other end: 0x81 gives 0x40 | 0x80 = 0xC0.
    case StatementKind::kRotateRight: return static_cast<std::uint8_t>((p >> 1) | (p << 7));
    default: return static_cast<std::uint8_t>((p << 1) | (p >> 7));
  }
}

}  // namespace

StatementResult compile_assignment(StatementKind kind, std::string_view statement, SimulatedRegisters& registers) {
  BinaryPieces pieces;
  if (int code = split_binary(statement, pieces); code != kOk) return {code, {}};

  int src = 0;
  std::uint8_t operand = 0;
  std::uint8_t p_value = 0;
  std::uint8_t q_value = 0;

  const OperandPiece p = recognise_operand(pieces.first);
  const bool p_is_constant = p.kind == OperandPiece::Kind::kConstant;
  if (p.kind == OperandPiece::Kind::kRegister) {
    src = static_cast<int>(p.value);
    p_value = registers[src];
  } else if (p_is_constant) {
    // A leading constant is encoded by swapping the operands, which would change the result here:
    // 5-B would become B-5.
    if (kind == StatementKind::kSubtract || is_rotation(kind)) return {kFirstOperandConstant, {}};
    if (!is_byte(p.value)) return {kConstantOutOfRange, {}};
    operand = static_cast<std::uint8_t>(p.value);
    p_value = operand;
  } else {
    return {kNoRegister, {}};
  }

  // With a constant first, the register goes into the source field and the constant stays
  // the operand, so T=c+Q encodes as T=Q+c.
  bool both_registers = false;
  const OperandPiece q = recognise_operand(pieces.second);
  // This must come before the branches below, which would otherwise take an unrecognised piece for
  // register A or for the constant 0.
  if (q.kind == OperandPiece::Kind::kNeither) return {kNoRegister, {}};
  if (p_is_constant) {
    if (q.kind == OperandPiece::Kind::kConstant) return {kBothOperandsConstant, {}};
    src = static_cast<int>(q.value);
    q_value = registers[src];
  } else if (q.kind == OperandPiece::Kind::kRegister) {
    operand = static_cast<std::uint8_t>(q.value);
    q_value = registers[operand];
    both_registers = true;
  } else {
    if (!is_byte(q.value)) return {kConstantOutOfRange, {}};
    operand = static_cast<std::uint8_t>(q.value);
    q_value = operand;
  }

  const OperandPiece t = recognise_operand(pieces.dest);
  if (t.kind != OperandPiece::Kind::kRegister) return {kNoRegister, {}};
  const int dst = static_cast<int>(t.value);
  // This is the first write to the registers and follows the last check, so a refused statement
  // leaves them as they were.
  registers[dst] = evaluate(kind, p_value, q_value);

  std::uint8_t op = operation_of(kind);
  // A=B+C gives 0x11 0x02, while A=B+2 gives 0x10 0x02. The rotation codes already have bit 0 set,
  // so their nibble is the same for a register count and a constant one.
  if (both_registers && !is_rotation(kind)) op |= operation::kRegisterFlag;
  return {kOk, {operation_byte(dst, src, op), operand}};
}

}  // namespace masterkey::compiler
