// Operation nibbles (bits 3-0 of the operation byte) and jump conditions (bits 3-0 of a jump's operand).
#pragma once
#include <cstdint>

namespace masterkey::compiler {

namespace operation {
inline constexpr std::uint8_t kAdd = 0x0;
inline constexpr std::uint8_t kSubtract = 0x2;
inline constexpr std::uint8_t kAnd = 0x4;
inline constexpr std::uint8_t kOr = 0x6;
inline constexpr std::uint8_t kXor = 0x8;
inline constexpr std::uint8_t kRegisterFlag = 0x1;  // added to the five above when Q is a register
inline constexpr std::uint8_t kMoveConstant = 0xA;
inline constexpr std::uint8_t kMoveRegister = 0xB;  // also end, as 0x0B 0x00
inline constexpr std::uint8_t kFiller = 0xC;
inline constexpr std::uint8_t kRotateRight = 0xD;
inline constexpr std::uint8_t kJump = 0xE;
inline constexpr std::uint8_t kRotateLeft = 0xF;
}  // namespace operation

namespace condition {
// Compared with a constant; the register form is the constant form + 2.
inline constexpr std::uint8_t kEqual = 0;
inline constexpr std::uint8_t kNotEqual = 1;
inline constexpr std::uint8_t kGoto = 4;
inline constexpr std::uint8_t kGreaterOrEqual = 5;
inline constexpr std::uint8_t kLessOrEqual = 6;
inline constexpr std::uint8_t kRegisterOffset = 2;
}  // namespace condition

inline constexpr std::uint8_t operation_byte(int dst, int src, std::uint8_t op) {
  return static_cast<std::uint8_t>(((dst & 3) << 6) | ((src & 3) << 4) | (op & 0x0F));
}

}  // namespace masterkey::compiler
