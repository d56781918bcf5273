/*
 * Puts the masterkey::compiler functions behind the server's Compiler interface. Each method that
 * needs compiler state constructs a ModuleCompiler for its own scope, so this class has no state,
 * and register values pass from one call to the next inside the module's compiler. A caller that
 * chains set_register, walk and register_value must keep other callers out for the whole chain.
 */
#include "builtin_compiler.h"

#include <limits>

#include "masterkey/instruction_compiler.h"

namespace belmar_2 {
namespace {

namespace mc = masterkey::compiler;

// Lengths and statement numbers are 64-bit in the compiler; a text long enough to pass
// int is refused by the members anyway.
int clamp_to_int(std::int64_t value) {
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  return static_cast<int>(value > kMax ? kMax : value);
}

std::size_t index_of(Register r) { return static_cast<std::size_t>(r); }

}  // namespace

int BuiltInCompiler::compiled_length(std::string_view text) {
  return clamp_to_int(mc::compiled_length(text));
}

WalkResult BuiltInCompiler::walk(std::string_view text) {
  std::vector<mc::InstructionCode> codes;
  mc::WalkResult walked;
  {
    // The inner scope gives the compiler up before the result is built, which needs only the local
    // codes.
    mc::ModuleCompiler compiler;
    walked = compiler->compile(text, codes);
  }
  WalkResult result;
  result.code = walked.code;
  result.failing_statement = clamp_to_int(walked.failed_statement);
  if (walked.code != mc::kOk) return result;
  result.codes.reserve(codes.size() * mc::kCodeSize);
  // Operation first, then operand: 3 statements become 6 bytes, from which statements() gives 3
  // again.
  for (const mc::InstructionCode& code : codes) {
    result.codes.push_back(code.operation);
    result.codes.push_back(code.operand);
  }
  return result;
}

void BuiltInCompiler::pad(std::span<std::uint8_t> codes, std::size_t first) {
  // A block that is already full, such as 16 bytes with first = 16, returns without taking the
  // compiler.
  if (first >= codes.size()) return;
  mc::ModuleCompiler compiler;
  compiler->pad_code(codes, first);
}

std::string BuiltInCompiler::message(int code) { return std::string(mc::compiler_message(code)); }

std::uint8_t BuiltInCompiler::register_value(Register r) {
  mc::ModuleCompiler compiler;
  return compiler->registers()[index_of(r)];
}

void BuiltInCompiler::set_register(Register r, std::uint8_t value) {
  mc::ModuleCompiler compiler;
  compiler->registers()[index_of(r)] = value;
}

}  // namespace belmar_2
