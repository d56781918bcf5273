// Lookup tables of the cipher, computed once from the field arithmetic.
#pragma once
#include <array>
#include <cstdint>

namespace keyaccess::aes {

struct AesTables {
  std::array<std::uint8_t, 256> sbox;
  std::array<std::uint8_t, 256> inv_sbox;
  std::array<std::uint8_t, 10> rcon;
  // te[0][x] = (2S, S, S, 3S) of S = sbox[x], top byte first; te[k] is te[0] rotated right by 8k.
  std::array<std::array<std::uint32_t, 256>, 4> te;
  // td[0][x] = (14I, 9I, 13I, 11I) of I = inv_sbox[x]; td[k] likewise rotated.
  std::array<std::array<std::uint32_t, 256>, 4> td;
};

// Built on first use; initialisation of a function-local static is thread-safe.
const AesTables& aes_tables();

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b);

}  // namespace keyaccess::aes
