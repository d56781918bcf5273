/*
 * Runs AES-128 on whole 16-byte blocks with table lookups on 32-bit words. The constructor expands
 * the key into enc_ and derives dec_ from it; encrypt_blocks and decrypt_blocks then only read
 * those arrays. The state is four words, one per column with row 0 in the top byte, and the
 * tables, loads and stores share that order. Each block is handled on its own, with no chaining or
 * padding.
 */
#include "keyaccess/aes/aes128.h"


#include "aes/aes_tables.h"

namespace keyaccess::aes {
namespace {

// Built by shifts, so the result does not depend on the host's byte order: 01 02 03 04 gives
// 0x01020304.
std::uint32_t load_be(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void store_be(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w >> 24);
  p[1] = static_cast<std::uint8_t>(w >> 16);
  p[2] = static_cast<std::uint8_t>(w >> 8);
  p[3] = static_cast<std::uint8_t>(w);
}

std::uint8_t byte_of(std::uint32_t w, int index) {  // index 0 is the top byte
  return static_cast<std::uint8_t>(w >> (24 - 8 * index));
}

std::uint32_t sub_word(const AesTables& t, std::uint32_t w) {
  return (std::uint32_t{t.sbox[byte_of(w, 0)]} << 24) | (std::uint32_t{t.sbox[byte_of(w, 1)]} << 16) |
         (std::uint32_t{t.sbox[byte_of(w, 2)]} << 8) | t.sbox[byte_of(w, 3)];
}

// Each output byte weighs its own row by 14 and the next three, wrapping round, by 11, 13 and 9.
// For 0x01000000 the result is 0x0E090D0B, the same layout as a td[0] entry.
std::uint32_t inv_mix_column(std::uint32_t w) {
  const std::uint8_t a0 = byte_of(w, 0), a1 = byte_of(w, 1), a2 = byte_of(w, 2), a3 = byte_of(w, 3);
  auto row = [](std::uint8_t x, std::uint8_t y, std::uint8_t z, std::uint8_t v) {
    return static_cast<std::uint8_t>(gf_mul(x, 14) ^ gf_mul(y, 11) ^ gf_mul(z, 13) ^ gf_mul(v, 9));
  };
  return (std::uint32_t{row(a0, a1, a2, a3)} << 24) | (std::uint32_t{row(a1, a2, a3, a0)} << 16) |
         (std::uint32_t{row(a2, a3, a0, a1)} << 8) | row(a3, a0, a1, a2);
}

}  // namespace

Aes128::Aes128(const std::uint8_t* key) {
  const AesTables& t = aes_tables();
  for (std::size_t i = 0; i < 4; ++i) enc_[i] = load_be(key + 4 * i);
  for (std::size_t i = 4; i < enc_.size(); ++i) {
    std::uint32_t temp = enc_[i - 1];
    if (i % 4 == 0) {
      // Every fourth word is rotated left by a byte (0x01020304 becomes 0x02030401) before the
      // S-box and the round constant in the top byte. Word 4 uses rcon[0] and word 40 uses
      // rcon[9], the last entry.
      temp = sub_word(t, (temp << 8) | (temp >> 24)) ^ (std::uint32_t{t.rcon[i / 4 - 1]} << 24);
    }
    enc_[i] = enc_[i - 4] ^ temp;
  }

  // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
  for (std::size_t round = 0; round <= kRounds; ++round) {
    for (std::size_t c = 0; c < 4; ++c) {
      const std::uint32_t w = enc_[4 * (kRounds - round) + c];
      // The td lookups apply InvMixColumns before the round key is added, so the inner keys need
      // the same transform. The outer two are added without a mixing step and stay as they are.
      dec_[4 * round + c] = (round == 0 || round == kRounds) ? w : inv_mix_column(w);
    }
  }
}

// in and out may be the same buffer, since a block is fully loaded before its output is stored.
void Aes128::encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
  const AesTables& t = aes_tables();
  const auto& T0 = t.te[0];
  const auto& T1 = t.te[1];
  const auto& T2 = t.te[2];
  const auto& T3 = t.te[3];
  const auto& S = t.sbox;
  for (std::size_t b = 0; b < blocks; ++b, in += kBlockSize, out += kBlockSize) {
    const std::uint32_t* rk = enc_.data();
    std::uint32_t s0 = load_be(in) ^ rk[0];
    std::uint32_t s1 = load_be(in + 4) ^ rk[1];
    std::uint32_t s2 = load_be(in + 8) ^ rk[2];
    std::uint32_t s3 = load_be(in + 12) ^ rk[3];
    for (std::size_t round = 1; round < kRounds; ++round) {
      rk += 4;
      // One lookup per row does SubBytes and MixColumns together, and taking row r from column c +
      // r (mod 4) does ShiftRows. All four results need the old s0 to s3, so these are replaced
      // only afterwards.
      const std::uint32_t t0 = T0[s0 >> 24] ^ T1[(s1 >> 16) & 0xFF] ^ T2[(s2 >> 8) & 0xFF] ^ T3[s3 & 0xFF] ^ rk[0];
      const std::uint32_t t1 = T0[s1 >> 24] ^ T1[(s2 >> 16) & 0xFF] ^ T2[(s3 >> 8) & 0xFF] ^ T3[s0 & 0xFF] ^ rk[1];
      const std::uint32_t t2 = T0[s2 >> 24] ^ T1[(s3 >> 16) & 0xFF] ^ T2[(s0 >> 8) & 0xFF] ^ T3[s1 & 0xFF] ^ rk[2];
      const std::uint32_t t3 = T0[s3 >> 24] ^ T1[(s0 >> 16) & 0xFF] ^ T2[(s1 >> 8) & 0xFF] ^ T3[s2 & 0xFF] ^ rk[3];
      s0 = t0;
      s1 = t1;
      s2 = t2;
      s3 = t3;
    }
    rk += 4;
    // The final round has no MixColumns, so it takes bare S-box bytes instead of te entries.
    auto last = [&](std::uint32_t a, std::uint32_t b1, std::uint32_t c, std::uint32_t d, std::uint32_t k) {
      return ((std::uint32_t{S[a >> 24]} << 24) | (std::uint32_t{S[(b1 >> 16) & 0xFF]} << 16) |
              (std::uint32_t{S[(c >> 8) & 0xFF]} << 8) | S[d & 0xFF]) ^ k;
    };
    const std::uint32_t o0 = last(s0, s1, s2, s3, rk[0]);
    const std::uint32_t o1 = last(s1, s2, s3, s0, rk[1]);
    const std::uint32_t o2 = last(s2, s3, s0, s1, rk[2]);
    const std::uint32_t o3 = last(s3, s0, s1, s2, rk[3]);
    store_be(o0, out);
    store_be(o1, out + 4);
    store_be(o2, out + 8);
    store_be(o3, out + 12);
  }
}

void Aes128::decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
  const AesTables& t = aes_tables();
  const auto& T0 = t.td[0];
  const auto& T1 = t.td[1];
  const auto& T2 = t.td[2];
  const auto& T3 = t.td[3];
  const auto& S = t.inv_sbox;
  for (std::size_t b = 0; b < blocks; ++b, in += kBlockSize, out += kBlockSize) {
    const std::uint32_t* rk = dec_.data();
    std::uint32_t s0 = load_be(in) ^ rk[0];
    std::uint32_t s1 = load_be(in + 4) ^ rk[1];
    std::uint32_t s2 = load_be(in + 8) ^ rk[2];
    std::uint32_t s3 = load_be(in + 12) ^ rk[3];
    for (std::size_t round = 1; round < kRounds; ++round) {
      rk += 4;
      // Row r comes from column c - r (mod 4), undoing ShiftRows: t0 reads row 1 from s3 where
      // encryption reads s1. The td entries match only the transformed keys in dec_, not enc_.
      const std::uint32_t t0 = T0[s0 >> 24] ^ T1[(s3 >> 16) & 0xFF] ^ T2[(s2 >> 8) & 0xFF] ^ T3[s1 & 0xFF] ^ rk[0];
      const std::uint32_t t1 = T0[s1 >> 24] ^ T1[(s0 >> 16) & 0xFF] ^ T2[(s3 >> 8) & 0xFF] ^ T3[s2 & 0xFF] ^ rk[1];
      const std::uint32_t t2 = T0[s2 >> 24] ^ T1[(s1 >> 16) & 0xFF] ^ T2[(s0 >> 8) & 0xFF] ^ T3[s3 & 0xFF] ^ rk[2];
      const std::uint32_t t3 = T0[s3 >> 24] ^ T1[(s2 >> 16) & 0xFF] ^ T2[(s1 >> 8) & 0xFF] ^ T3[s0 & 0xFF] ^ rk[3];
      s0 = t0;
      s1 = t1;
      s2 = t2;
      s3 = t3;
    }
    rk += 4;
    auto last = [&](std::uint32_t a, std::uint32_t b1, std::uint32_t c, std::uint32_t d, std::uint32_t k) {
      return ((std::uint32_t{S[a >> 24]} << 24) | (std::uint32_t{S[(b1 >> 16) & 0xFF]} << 16) |
              (std::uint32_t{S[(c >> 8) & 0xFF]} << 8) | S[d & 0xFF]) ^ k;
    };
    const std::uint32_t o0 = last(s0, s3, s2, s1, rk[0]);
    const std::uint32_t o1 = last(s1, s0, s3, s2, rk[1]);
    const std::uint32_t o2 = last(s2, s1, s0, s3, rk[2]);
    const std::uint32_t o3 = last(s3, s2, s1, s0, rk[3]);
    store_be(o0, out);
    store_be(o1, out + 4);
    store_be(o2, out + 8);
    store_be(o3, out + 12);
  }
}

}  // namespace keyaccess::aes
