// Hand-built instruction blocks for tests, the key's instruction semantics run in software
// over a whole set, and enciphering by a simulated master key.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "keycore/user_key_commands.h"
#include "keysim/block_runner.h"
#include "testsupport/master_key_cipher.h"

namespace testsupport::blocks {

enum Reg { A = 0, B = 1, C = 2, D = 3 };

struct Code {
  std::uint8_t op = 0x0C;
  std::uint8_t x = 0;
};

inline std::uint8_t op(int dest, int src, int f) { return std::uint8_t(dest << 6 | src << 4 | f); }

inline Code load(Reg dest, std::uint8_t value) { return {op(dest, 0, 0xA), value}; }
inline Code add(Reg dest, Reg src, std::uint8_t value) { return {op(dest, src, 0x0), value}; }
inline Code sub(Reg dest, Reg src, std::uint8_t value) { return {op(dest, src, 0x2), value}; }
inline Code xor_reg(Reg dest, Reg src, Reg other) { return {op(dest, src, 0x9), std::uint8_t(other)}; }
inline Code rotate_left(Reg dest, Reg src) { return {op(dest, src, 0xF), 0}; }
inline Code end() { return {0x0B, 0}; }
inline Code filler() { return {0x0C, 0}; }
// Unconditional jump by `offset` slots from this slot.
inline Code go_to(int offset) {
  const auto o = std::uint8_t(offset);
  return {std::uint8_t((o & 0xF0) | 0x0E), std::uint8_t((o & 0x0F) << 4 | 4)};
}
// Jump by `offset` slots (-8..7) when reg equals / differs from constant (0..3).
inline Code jump_if_equal(Reg reg, int constant, int offset) {
  return {op(reg, constant, 0xE), std::uint8_t((offset & 0x0F) << 4 | 0)};
}
inline Code jump_if_not_equal(Reg reg, int constant, int offset) {
  return {op(reg, constant, 0xE), std::uint8_t((offset & 0x0F) << 4 | 1)};
}

// Blocks of at most eight codes each; a block with fewer is filled with filler codes.
inline std::vector<std::uint8_t> set_of(const std::vector<std::vector<Code>>& codes) {
  std::vector<std::uint8_t> bytes;
  for (const auto& block : codes) {
    if (block.size() > 8) throw std::invalid_argument("more than eight codes in a block");
    for (std::size_t s = 0; s < 8; ++s) {
      const Code c = s < block.size() ? block[s] : filler();
      bytes.push_back(c.op);
      bytes.push_back(c.x);
    }
  }
  return bytes;
}

// Runs the set slot after slot as one program, as its author means it: a jump moves by its
// offset from its own slot, end stops, and running past the last slot stops.
inline keyaccess::KeyRegisters run_in_software(const std::vector<std::uint8_t>& set,
                                               keyaccess::KeyRegisters start) {
  keysim::Registers r{start.a, start.b, start.c, start.d};
  const long slots = long(set.size() / 2);
  long p = 0;
  for (int steps = 0; p >= 0 && p < slots; ++steps) {
    if (steps > 100000) throw std::runtime_error("the set does not stop");
    const auto outcome = keysim::execute_slot(set[2 * p], set[2 * p + 1], r);
    if (outcome.kind == keysim::SlotOutcome::Kind::End) break;
    p = outcome.kind == keysim::SlotOutcome::Kind::Jump ? p + outcome.offset : p + 1;
  }
  return {r[0], r[1], r[2], r[3]};
}

// Each 8-byte piece enciphered by a simulated master key under the custom key (code1, code2).
inline std::vector<std::uint8_t> encipher_with_master_key(std::uint32_t code1, std::uint32_t code2,
                                                          const std::vector<std::uint8_t>& plain) {
  if (plain.size() % 8 != 0) throw std::invalid_argument("not whole pieces");
  return master_key_encipher(plain, code1, code2);
}

inline std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport::blocks
