/*
 * Keeps one compiler in a function-local static, built on first use, and locks its mutex for each
 * ModuleCompiler's lifetime.
 */
#include "masterkey/compiler/module_compiler.h"

namespace masterkey::compiler {
namespace {

struct ModuleState {
  std::mutex mutex;
  InstructionCompiler compiler;
};

ModuleState& module_state() {
  static ModuleState state;
  return state;
}

}  // namespace

ModuleCompiler::ModuleCompiler() : lock_(module_state().mutex), compiler_(module_state().compiler) {}

}  // namespace masterkey::compiler
