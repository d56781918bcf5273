// What the engines' key expansions share: the round constants and the order of the
// equivalent inverse cipher's round keys. Round key r is round key r - 1 summed across its
// columns from the first one, with SubWord(RotWord(its last column)) ^ rcon_r added to
// every column; each engine computes that step with its own operations.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

// Multiplication by x in GF(2^8), without a branch on the byte.
constexpr std::uint8_t times_x(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 1) ^ (0x1B & -(b >> 7)));
}

// rcon_r of round r = 1 .. 10 at index r - 1: x^(r-1), doubling from 1.
inline constexpr std::array<std::uint8_t, kRounds> kRoundConstants = [] {
  std::array<std::uint8_t, kRounds> rcon{};
  std::uint8_t c = 1;
  for (auto& r : rcon) {
    r = c;
    c = times_x(c);
  }
  return rcon;
}();

// Turns the cipher's round keys into the equivalent inverse cipher's, in place: the rounds
// reversed, the inner ones through inv_mix_columns(round).
template <class RoundKeys, class InvMixColumns>
void invert_round_keys(RoundKeys& keys, InvMixColumns inv_mix_columns) {
  static_assert(std::size(RoundKeys{}) == kRounds + 1);
  std::reverse(std::begin(keys), std::end(keys));
  for (std::size_t r = 1; r < kRounds; ++r) inv_mix_columns(keys[r]);
}

}  // namespace keyaccess::aes
