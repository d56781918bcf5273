/*
 * Computes the S-boxes, round constants and round tables from GF(2^8) arithmetic on the first
 * aes_tables call; later calls return the same constant object. build_tables must complete both
 * S-boxes before the round tables, which read them.
 */
#include "aes/aes_tables.h"

#include <bit>

namespace keyaccess::aes {
namespace {

std::uint8_t xtime(std::uint8_t a) {
  return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
}

std::uint32_t word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

AesTables build_tables() {
  AesTables t{};

  // Powers of the generator 3 give the multiplicative inverses through logarithms.
  std::array<std::uint8_t, 256> power{};
  std::array<std::uint8_t, 256> log{};
  std::uint8_t p = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = p;
    log[p] = static_cast<std::uint8_t>(i);
    // p ^ xtime(p) is 3p, and the powers of 3 pass through all 255 non-zero bytes before
    // repeating.
    p = static_cast<std::uint8_t>(p ^ xtime(p));
  }

  for (int x = 0; x < 256; ++x) {
    // Zero has no logarithm and maps to 0. The modulo matters for x = 1: its log of 0 gives 255,
    // which wraps to power[0] = 1, while power[255] is never filled.
    const std::uint8_t inv = x == 0 ? 0 : power[(255 - log[x]) % 255];
    const std::uint8_t s = static_cast<std::uint8_t>(
        inv ^ std::rotl(inv, 1) ^ std::rotl(inv, 2) ^ std::rotl(inv, 3) ^ std::rotl(inv, 4) ^ 0x63);
    t.sbox[x] = s;
    t.inv_sbox[s] = static_cast<std::uint8_t>(x);
  }

  std::uint8_t rc = 1;
  for (auto& r : t.rcon) {
    r = rc;
    rc = xtime(rc);
  }

  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = t.sbox[x];
    const std::uint8_t i = t.inv_sbox[x];
    const std::uint32_t e = word(gf_mul(s, 2), s, s, gf_mul(s, 3));
    const std::uint32_t d = word(gf_mul(i, 14), gf_mul(i, 9), gf_mul(i, 13), gf_mul(i, 11));
    for (int k = 0; k < 4; ++k) {
      t.te[k][x] = std::rotr(e, 8 * k);
      t.td[k][x] = std::rotr(d, 8 * k);
    }
  }
  return t;
}

}  // namespace

// Adds up a times each power of x set in b: 0x80 times 3 is 0x80 ^ 0x1B = 0x9B.
std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return product;
}

const AesTables& aes_tables() {
  static const AesTables tables = build_tables();
  return tables;
}

}  // namespace keyaccess::aes
