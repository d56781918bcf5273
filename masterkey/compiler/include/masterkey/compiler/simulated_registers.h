// The four bytes on which every compiled assignment and move is also evaluated.
#pragma once
#include <array>
#include <cstdint>

namespace masterkey::compiler {

enum Register : int { kRegisterA = 0, kRegisterB = 1, kRegisterC = 2, kRegisterD = 3 };

// Indexed by Register: [0] is A, [3] is D. All 0 when a compiler is made.
using SimulatedRegisters = std::array<std::uint8_t, 4>;

}  // namespace masterkey::compiler
