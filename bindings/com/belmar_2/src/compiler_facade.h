// What the server needs of the instruction-set compiler. The compiler keeps its own
// module-wide state (the simulated registers), which every walk carries on.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace belmar_2 {

enum class Register { A = 0, B = 1, C = 2, D = 3 };

struct WalkResult {
  int code = 0;                     // 0, or the code of the first statement that fails
  int failing_statement = 0;        // its number, counted from 1 (0: no statement failed)
  std::vector<std::uint8_t> codes;  // two bytes per statement when code is 0

  std::size_t statements() const { return codes.size() / 2; }
};

class Compiler {
 public:
  virtual ~Compiler() = default;
  // 0 for an empty text, else 16 x ceil(n / 8) for n statements.
  virtual int compiled_length(std::string_view text) = 0;
  // Compiles the statements in order and stops at the first one that fails.
  virtual WalkResult walk(std::string_view text) = 0;
  // Fills the pairs from index `first` to the end of `codes` with filler codes.
  virtual void pad(std::span<std::uint8_t> codes, std::size_t first) = 0;
  // The message of a compiler code, GBK.
  virtual std::string message(int code) = 0;
  virtual std::uint8_t register_value(Register r) = 0;
  virtual void set_register(Register r, std::uint8_t value) = 0;
};

}  // namespace belmar_2
