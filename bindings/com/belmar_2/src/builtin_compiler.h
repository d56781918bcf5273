// The instruction-set compiler built into this library, behind the server's compiler
// interface. Each call holds the module's compiler only for itself, so a member can go on
// to the master key without holding it.
#pragma once
#include "compiler_facade.h"

namespace belmar_2 {

class BuiltInCompiler final : public Compiler {
 public:
  int compiled_length(std::string_view text) override;
  WalkResult walk(std::string_view text) override;
  void pad(std::span<std::uint8_t> codes, std::size_t first) override;
  std::string message(int code) override;
  std::uint8_t register_value(Register r) override;
  void set_register(Register r, std::uint8_t value) override;
};

}  // namespace belmar_2
