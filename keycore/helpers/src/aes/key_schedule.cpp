#include "aes/key_schedule.h"

#include <algorithm>
#include <cstring>

#include "aes/sbox_circuit.h"

namespace keyaccess::aes {
namespace {

// The S-box on the 4 bytes of one word, through the circuit on planes of four bits.
void sub_word(std::uint8_t* word) {
  std::array<std::uint32_t, 8> planes{};
  for (std::size_t j = 0; j < 8; ++j)
    for (std::size_t b = 0; b < 4; ++b) planes[j] |= std::uint32_t{(word[b] >> j) & 1u} << b;
  sbox_circuit(planes);
  for (std::size_t b = 0; b < 4; ++b) {
    std::uint32_t byte = 0;
    for (std::size_t j = 0; j < 8; ++j) byte |= ((planes[j] >> b) & 1u) << j;
    word[b] = static_cast<std::uint8_t>(byte);
  }
}

// Multiplication by x in GF(2^8), without a branch on the byte.
std::uint8_t times_x(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 1) ^ (0x1B & -(b >> 7)));
}

// InvMixColumns of one round key: row r of a column becomes
// 14 a_r ^ 11 a_(r+1) ^ 13 a_(r+2) ^ 9 a_(r+3), sums of each byte's doublings.
void inv_mix_columns(const std::uint8_t* in, std::uint8_t* out) {
  for (std::size_t c = 0; c < 4; ++c) {
    std::uint8_t x1[4], x2[4], x4[4], x8[4];
    for (std::size_t r = 0; r < 4; ++r) {
      x1[r] = in[4 * c + r];
      x2[r] = times_x(x1[r]);
      x4[r] = times_x(x2[r]);
      x8[r] = times_x(x4[r]);
    }
    for (std::size_t r = 0; r < 4; ++r) {
      const std::size_t a = r, b = (r + 1) % 4, d = (r + 2) % 4, e = (r + 3) % 4;
      out[4 * c + r] = static_cast<std::uint8_t>((x8[a] ^ x4[a] ^ x2[a]) ^ (x8[b] ^ x2[b] ^ x1[b]) ^
                                                 (x8[d] ^ x4[d] ^ x1[d]) ^ (x8[e] ^ x1[e]));
    }
  }
}

}  // namespace

RoundKeys expand_key(const std::uint8_t* key) {
  RoundKeys w{};
  std::memcpy(w.data(), key, kKeySize);
  std::uint8_t rcon = 1;
  for (std::size_t i = 4; i < 4 * (kRounds + 1); ++i) {
    std::uint8_t temp[4];
    std::memcpy(temp, &w[4 * (i - 1)], 4);
    if (i % 4 == 0) {
      std::rotate(temp, temp + 1, temp + 4);
      sub_word(temp);
      temp[0] ^= rcon;
      rcon = times_x(rcon);
    }
    for (std::size_t b = 0; b < 4; ++b) w[4 * i + b] = w[4 * (i - 4) + b] ^ temp[b];
  }
  return w;
}

RoundKeys inverse_round_keys(const RoundKeys& enc) {
  RoundKeys dec{};
  for (std::size_t round = 0; round <= kRounds; ++round) {
    const std::uint8_t* from = enc.data() + kBlockSize * (kRounds - round);
    std::uint8_t* to = dec.data() + kBlockSize * round;
    if (round == 0 || round == kRounds)
      std::memcpy(to, from, kBlockSize);
    else
      inv_mix_columns(from, to);
  }
  return dec;
}

}  // namespace keyaccess::aes
