#include "keysim/block_runner.h"

namespace keysim {
namespace {

constexpr std::uint8_t kEndOp = 0x0B;
constexpr std::uint8_t kGotoCondition = 4;

std::uint8_t rotate_right(std::uint8_t v) { return static_cast<std::uint8_t>((v >> 1) | (v << 7)); }
std::uint8_t rotate_left(std::uint8_t v) { return static_cast<std::uint8_t>((v << 1) | (v >> 7)); }

std::uint8_t arithmetic(unsigned f, std::uint8_t left, std::uint8_t right) {
  switch (f >> 1) {
    case 0: return static_cast<std::uint8_t>(left + right);
    case 1: return static_cast<std::uint8_t>(left - right);
    case 2: return left & right;
    case 3: return left | right;
    default: return left ^ right;
  }
}

std::int8_t sign_extend_nibble(unsigned nibble) {
  return static_cast<std::int8_t>(nibble & 8 ? static_cast<int>(nibble) - 16 : static_cast<int>(nibble));
}

// Conditions 0, 1, 5, 6 compare with the constant in the source field, 2, 3, 7, 8 with the
// source register; any other condition is never met.
bool condition_met(unsigned condition, std::uint8_t left, unsigned r, const Registers& registers) {
  switch (condition) {
    case 0: return left == r;
    case 1: return left != r;
    case 5: return left >= r;
    case 6: return left <= r;
    case 2: return left == registers[r];
    case 3: return left != registers[r];
    case 7: return left >= registers[r];
    case 8: return left <= registers[r];
    default: return false;
  }
}

}  // namespace

SlotOutcome execute_slot(std::uint8_t op, std::uint8_t x, Registers& registers) {
  const unsigned t = op >> 6;
  const unsigned r = (op >> 4) & 3;
  const unsigned f = op & 15;
  std::uint8_t& dest = registers[t];
  switch (f) {
    case 0x0: case 0x2: case 0x4: case 0x6: case 0x8:
      dest = arithmetic(f, registers[r], x);
      break;
    case 0x1: case 0x3: case 0x5: case 0x7: case 0x9:
      dest = arithmetic(f, registers[r], registers[x & 3]);
      break;
    case 0xA:
      dest = x;
      break;
    case 0xB:
      if (op == kEndOp && x == 0) return {SlotOutcome::Kind::End, 0};
      dest = registers[r];
      break;
    case 0xC:
      break;
    case 0xD:
      dest = rotate_right(registers[r]);
      break;
    case 0xF:
      dest = rotate_left(registers[r]);
      break;
    case 0xE: {
      const unsigned condition = x & 15;
      if (condition == kGotoCondition)
        return {SlotOutcome::Kind::Jump, static_cast<std::int8_t>((op & 0xF0) | (x >> 4))};
      if (condition_met(condition, registers[t], r, registers))
        return {SlotOutcome::Kind::Jump, sign_extend_nibble(x >> 4)};
      break;
    }
  }
  return {};
}

JumpRunResult run_block_from(Block block, Registers& registers, std::uint8_t start_slot) {
  for (unsigned s = start_slot; s < kSlotsPerBlock; ++s) {
    const SlotOutcome outcome = execute_slot(block[2 * s], block[2 * s + 1], registers);
    const auto position = static_cast<std::uint8_t>(2 * s + 1);
    if (outcome.kind == SlotOutcome::Kind::End) return {Flow::End, 0, position};
    if (outcome.kind == SlotOutcome::Kind::Jump) return {Flow::Jump, outcome.offset, position};
  }
  return {};
}

PlainRunResult run_block_plain(Block block, Registers& registers) {
  PlainRunResult result;
  int s = 0;
  while (s < static_cast<int>(kSlotsPerBlock)) {
    if (result.steps == kPlainStepLimit) {
      result.stop = PlainStop::StepLimit;
      return result;
    }
    const SlotOutcome outcome = execute_slot(block[2 * s], block[2 * s + 1], registers);
    ++result.steps;
    if (outcome.kind == SlotOutcome::Kind::End) {
      result.stop = PlainStop::End;
      return result;
    }
    if (outcome.kind == SlotOutcome::Kind::Jump) {
      const int target = s + outcome.offset;
      if (target < 0 || target >= static_cast<int>(kSlotsPerBlock)) {
        result.stop = PlainStop::JumpOut;
        return result;
      }
      s = target;
      continue;
    }
    ++s;
  }
  result.stop = PlainStop::PastLastSlot;
  return result;
}

}  // namespace keysim
