// The instruction-set compiler: register statements to two-byte instruction codes.
//
// A compiler object carries the SimulatedRegisters from call to call; a library keeps one
// object for the whole module (see module_compiler.h). It is meant for one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "masterkey/compiler/instruction_code.h"
#include "masterkey/compiler/random_source.h"
#include "masterkey/result_codes.h"
#include "masterkey/compiler/simulated_registers.h"

namespace masterkey::compiler {

struct StatementResult {
  int code = kOk;
  InstructionCode instruction;  // meaningful only when code is kOk
};

struct WalkResult {
  int code = kOk;
  // Number (from 1) of the statement that failed; 0 when the code belongs to no statement.
  std::int64_t failed_statement = 0;
  // Statements compiled; on success the statement count n of the text.
  std::size_t statements = 0;
};

class InstructionCompiler {
 public:
  // With the calendar clock and the C run-time style generator.
  InstructionCompiler();
  InstructionCompiler(std::unique_ptr<Clock> clock, std::unique_ptr<SeededGenerator> generator);
  ~InstructionCompiler();
  InstructionCompiler(const InstructionCompiler&) = delete;
  InstructionCompiler& operator=(const InstructionCompiler&) = delete;

  // One statement with its number in the text. On success an assignment or move has stored
  // its value in the SimulatedRegisters; on failure they are unchanged.
  StatementResult compile_statement(std::string_view statement, std::int64_t number);

  // The statement walk without keeping the codes (a syntax check). Every statement before the
  // failing one still advances the SimulatedRegisters.
  WalkResult check(std::string_view text);

  // The statement walk, appending the code of every statement to codes (codes of statements
  // before a failing one are appended too).
  WalkResult compile(std::string_view text, std::vector<InstructionCode>& codes);

  // One InstructionBlock: at most 8 statements (else kTooManyStatements), the codes followed by
  // filler. A text over kMaxBlockTextLength characters is refused with kTextTooLong before
  // anything is compiled. block is written only on success.
  WalkResult compile_block(std::string_view text, std::span<std::uint8_t, kBlockSize> block);

  // A set of any length into a buffer of buffer.size() bytes: the codes of statement i at
  // bytes 2i-2 and 2i-1, filler from 2n to the end. Only whole 8-byte halves are enciphered,
  // so a buffer without one, or whose halves cannot hold all n codes, is refused with
  // kCodeBufferTooSmall (the first before compiling, the second after all statements compiled).
  // buffer is written only on success.
  WalkResult compile_into(std::string_view text, std::span<std::uint8_t> buffer);

  // Filler codes from byte first to the end of buffer (first is even: 2n for n statements).
  void pad_code(std::span<std::uint8_t> buffer, std::size_t first);

  SimulatedRegisters& registers() { return registers_; }
  const SimulatedRegisters& registers() const { return registers_; }

  void set_clock(std::unique_ptr<Clock> clock);
  void set_generator(std::unique_ptr<SeededGenerator> generator);

 private:
  // Seeds the generator with the calendar time plus offset and returns the first value.
  std::uint32_t seeded_value(std::int64_t offset);
  WalkResult walk(std::string_view text, std::vector<InstructionCode>* codes);

  SimulatedRegisters registers_{};
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<SeededGenerator> generator_;
};

}  // namespace masterkey::compiler
