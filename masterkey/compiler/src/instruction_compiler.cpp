/*
 * Sends a statement to the compiler for its kind and holds what those compilers share: the
 * simulated registers, the clock and the generator. Assignments and moves get the registers by
 * reference, so a later statement sees the values that earlier ones left. Jumps get the
 * statement's number instead, because they encode a distance.
 */
#include "masterkey/compiler/instruction_compiler.h"

#include <utility>

#include "operation.h"
#include "statement_compilers.h"
#include "statement_kind.h"

namespace masterkey::compiler {

InstructionCompiler::InstructionCompiler()
    : InstructionCompiler(make_system_clock(), std::make_unique<CrtGenerator>()) {}

// A null argument selects the default here and in the setters, so seeded_value can use both
// pointers unchecked.
InstructionCompiler::InstructionCompiler(std::unique_ptr<Clock> clock, std::unique_ptr<SeededGenerator> generator)
    : clock_(clock ? std::move(clock) : make_system_clock()),
      generator_(generator ? std::move(generator) : std::make_unique<CrtGenerator>()) {}

InstructionCompiler::~InstructionCompiler() = default;

void InstructionCompiler::set_clock(std::unique_ptr<Clock> clock) {
  clock_ = clock ? std::move(clock) : make_system_clock();
}

void InstructionCompiler::set_generator(std::unique_ptr<SeededGenerator> generator) {
  generator_ = generator ? std::move(generator) : std::make_unique<CrtGenerator>();
}

std::uint32_t InstructionCompiler::seeded_value(std::int64_t offset) {
  // Seeding again before every value makes the bytes depend only on the second and position.
  generator_->seed(static_cast<std::uint32_t>(clock_->seconds() + offset));
  return generator_->next();
}

StatementResult InstructionCompiler::compile_statement(std::string_view statement, std::int64_t number) {
  const StatementKind kind = classify_statement(statement);
  switch (kind) {
    // Jumps are encoded but not followed: the simulated registers advance in text order, whatever
    // a condition would decide.
    case StatementKind::kJumpEqual:
    case StatementKind::kJumpNotEqual:
    case StatementKind::kJumpGreaterOrEqual:
    case StatementKind::kJumpLessOrEqual:
      return compile_conditional_jump(kind, statement, number);
    case StatementKind::kGoto:
      return compile_goto(statement, number);
    case StatementKind::kEnd:
      return {kOk, {operation::kMoveRegister, 0x00}};
    case StatementKind::kMove:
      // The draw is passed as a callable, so the generator is seeded only once the move has passed
      // its checks.
      return compile_move(statement, registers_, [this] { return seeded_value(0); });
    default:
      return compile_assignment(kind, statement, registers_);
  }
}

}  // namespace masterkey::compiler
