/*
 * Walks a comma-separated text statement by statement and lays the resulting codes out in buffers.
 * The public entry points share one walk and differ in whether they keep the codes and in the size
 * limits around it. The codes are collected in a vector first, so the caller's buffer is not
 * touched until all statements have compiled and their count is known to fit.
 */
#include <algorithm>
#include <array>

#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler {
namespace {

// The caller must have checked that out holds two bytes for each code; nothing is checked here.
void write_codes(const std::vector<InstructionCode>& codes, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    out[2 * i] = codes[i].operation;
    out[2 * i + 1] = codes[i].operand;
  }
}

}  // namespace

WalkResult InstructionCompiler::walk(std::string_view text, std::vector<InstructionCode>* codes) {
  WalkResult result;
  std::int64_t number = 1;
  for (std::size_t start = 0;; ++number) {
    const auto comma = text.find(',', start);
    const bool last = comma == std::string_view::npos;
    const std::string_view statement = text.substr(start, last ? std::string_view::npos : comma - start);
    // The last statement is exempt from this limit, and its length is bounded through its pieces
    // instead.
    if (!last && statement.size() > kMaxStatementLength) return {kStatementTooLong, number, result.statements};
    // An empty text, or the end of a text after a trailing comma, still counts as a statement. It
    // is classified as a move and fails with kNoMoveSign.
    const StatementResult compiled = compile_statement(statement, number);
    if (compiled.code != kOk) return {compiled.code, number, result.statements};
    if (codes) codes->push_back(compiled.instruction);
    ++result.statements;
    if (last) return result;
    start = comma + 1;
  }
}

WalkResult InstructionCompiler::check(std::string_view text) { return walk(text, nullptr); }

WalkResult InstructionCompiler::compile(std::string_view text, std::vector<InstructionCode>& codes) {
  return walk(text, &codes);
}

WalkResult InstructionCompiler::compile_block(std::string_view text, std::span<std::uint8_t, kBlockSize> block) {
  if (text.size() > kMaxBlockTextLength) return {kTextTooLong, 0, 0};
  std::vector<InstructionCode> codes;
  WalkResult result = walk(text, &codes);
  if (result.code != kOk) return result;
  // The count is known only after the walk, so the simulated registers have already advanced when
  // a text is refused here.
  if (codes.size() > kStatementsPerBlock) return {kTooManyStatements, 0, codes.size()};
  std::array<std::uint8_t, kBlockSize> compiled{};
  write_codes(codes, compiled);
  pad_code(compiled, codes.size() * kCodeSize);
  std::copy(compiled.begin(), compiled.end(), block.begin());
  return result;
}

WalkResult InstructionCompiler::compile_into(std::string_view text, std::span<std::uint8_t> buffer) {
  // Only whole halves reach the master key; codes in a partial tail would be silently lost.
  const std::size_t enciphered = buffer.size() / kHalfBlockSize * kHalfBlockSize;
  if (enciphered == 0) return {kCodeBufferTooSmall, 0, 0};
  std::vector<InstructionCode> codes;
  WalkResult result = walk(text, &codes);
  if (result.code != kOk) return result;
  // A 20-byte buffer has 16 enciphered bytes, room for 8 codes, so a ninth is refused although it
  // would fit in the buffer.
  if (codes.size() > enciphered / kCodeSize) return {kCodeBufferTooSmall, 0, codes.size()};
  write_codes(codes, buffer);
  // Filler runs to the end of the whole buffer, including a tail shorter than a half.
  pad_code(buffer, codes.size() * kCodeSize);
  return result;
}

}  // namespace masterkey::compiler
