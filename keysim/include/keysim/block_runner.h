// How a user key runs one 16-byte instruction block on its four registers. The software
// runners of the compiler and the tests use the same functions, so they agree with the key.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace keysim {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kSlotsPerBlock = 8;
// The plain runner stops after this many slots even when in-block jumps keep it going.
inline constexpr int kPlainStepLimit = 64;

// Registers A, B, C, D at indexes 0 to 3.
using Registers = std::array<std::uint8_t, 4>;
using Block = std::span<const std::uint8_t, kBlockSize>;

// What one slot asks the runner to do after it has acted on the registers.
struct SlotOutcome {
  enum class Kind : std::uint8_t { Next, End, Jump };
  Kind kind = Kind::Next;
  std::int8_t offset = 0;  // Jump: target slot = this slot + offset
};

// Runs the instruction (op, x) of one slot.
SlotOutcome execute_slot(std::uint8_t op, std::uint8_t x, Registers& registers);

// Runner with jumps (type 3 keys, command 0x05). The flow values are the ones the key answers.
enum class Flow : std::uint8_t { PastLastSlot = 0, Jump = 1, End = 2 };
struct JumpRunResult {
  Flow flow = Flow::PastLastSlot;
  std::int8_t offset = 0;     // Jump: the jump's offset
  std::uint8_t position = 0;  // Jump, End: 2s + 1 for the slot s that stopped the run
};
// Starts at start_slot (a slot above 7 runs nothing) and stops at end, at any taken jump or
// after slot 7.
JumpRunResult run_block_from(Block block, Registers& registers, std::uint8_t start_slot);

// Plain runner (command 0x03): starts at slot 0, follows taken jumps whose target lies in
// the block, and stops at end, at a jump that leaves the block, after slot 7 or after
// kPlainStepLimit slots.
enum class PlainStop : std::uint8_t { PastLastSlot, End, JumpOut, StepLimit };
struct PlainRunResult {
  PlainStop stop = PlainStop::PastLastSlot;
  int steps = 0;  // slots run
};
PlainRunResult run_block_plain(Block block, Registers& registers);

}  // namespace keysim
