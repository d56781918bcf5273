// The compiler of the module that links this library. Each shared library that links it gets
// its own (hidden symbols), so the SimulatedRegisters are module-wide as the callers expect.
#pragma once
#include <mutex>

#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler {

// Holds the module's compiler for as long as it lives; do not make a second one while
// holding the first (it would wait for itself).
class ModuleCompiler {
 public:
  ModuleCompiler();
  InstructionCompiler& operator*() const { return compiler_; }
  InstructionCompiler* operator->() const { return &compiler_; }

 private:
  std::unique_lock<std::mutex> lock_;
  InstructionCompiler& compiler_;
};

}  // namespace masterkey::compiler
