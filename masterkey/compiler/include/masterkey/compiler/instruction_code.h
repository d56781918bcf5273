// One compiled statement and the sizes the compiled forms are built from.
#pragma once
#include <cstddef>
#include <cstdint>

namespace masterkey::compiler {

// Operation byte first (destination in bits 7-6, source in 5-4, operation in 3-0), then the operand.
struct InstructionCode {
  std::uint8_t operation = 0;
  std::uint8_t operand = 0;
  friend bool operator==(const InstructionCode&, const InstructionCode&) = default;
};

inline constexpr std::size_t kCodeSize = 2;
inline constexpr std::size_t kStatementsPerBlock = 8;
inline constexpr std::size_t kBlockSize = kStatementsPerBlock * kCodeSize;  // one InstructionBlock
inline constexpr std::size_t kHalfBlockSize = 8;  // what the master key enciphers at a time

inline constexpr std::size_t kMaxStatementLength = 49;  // every statement but the last
inline constexpr std::size_t kMaxPieceLength = 19;
inline constexpr std::size_t kMaxBlockTextLength = 255;  // text of a one-block compilation

}  // namespace masterkey::compiler
