// The compilation of each kind of statement, after the dispatch has chosen the kind.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "masterkey/compiler/instruction_compiler.h"
#include "statement_kind.h"

namespace masterkey::compiler {

// The first value of the generator after seeding it with the calendar time.
using TimeSeededValue = std::function<std::uint32_t()>;

// Kinds kAdd to kAnd. Stores the result in the destination register on success only.
StatementResult compile_assignment(StatementKind kind, std::string_view statement, SimulatedRegisters& registers);

// T=P or T=c. Stores the value in the destination register on success only.
StatementResult compile_move(std::string_view statement, SimulatedRegisters& registers, const TimeSeededValue& random);

// Kinds kJumpEqual, kJumpNotEqual, kJumpGreaterOrEqual, kJumpLessOrEqual.
StatementResult compile_conditional_jump(StatementKind kind, std::string_view statement, std::int64_t number);

StatementResult compile_goto(std::string_view statement, std::int64_t number);

}  // namespace masterkey::compiler
