// A toy compiler for tests. Statements (blanks ignored): T=P or T=P+Q with registers
// a-d and constants 0-255. An empty statement gives -103, a statement with "x" -11,
// anything else -101. A statement's code is 0x40 * T + 1 (move) or + 2 (add), then its
// value; filler codes are 0x0C and 0xF0 + the index. Messages: -11 has its GBK text,
// any other code gives "code <n>".
#pragma once
#include <array>

#include "compiler_facade.h"

namespace belmar_2::fakes {

class FakeCompiler final : public Compiler {
 public:
  int compiled_length(std::string_view text) override;
  WalkResult walk(std::string_view text) override;
  void pad(std::span<std::uint8_t> codes, std::size_t first) override;
  std::string message(int code) override;
  std::uint8_t register_value(Register r) override { return registers[static_cast<int>(r)]; }
  void set_register(Register r, std::uint8_t value) override {
    registers[static_cast<int>(r)] = value;
  }

  std::array<std::uint8_t, 4> registers{};
  int walks = 0;
};

// GBK text of the message of -11.
extern const char kMessageOfMinus11[];

}  // namespace belmar_2::fakes
