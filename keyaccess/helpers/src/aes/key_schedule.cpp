/*
 * Expands an AES-128 key into round keys held as bytes and derives the decryption set from them.
 * The S-box and InvMixColumns go through the bit-plane routines, so no table is indexed by key
 * bytes. inverse_round_keys expects the output of expand_key.
 */
#include "aes/key_schedule.h"

#include <algorithm>
#include <cstring>

#include "aes/bitsliced.h"

namespace keyaccess::aes {
namespace {

// The S-box on the 4 bytes of one word, through the bit planes like the state.
void sub_word(std::uint8_t* word) {
  // load reads a full 64 bytes, so the word is padded with zeros and the other 60 results are
  // dropped.
  std::uint8_t bytes[bitsliced::kBytes] = {};
  std::memcpy(bytes, word, 4);
  bitsliced::Planes planes = bitsliced::load(bytes);
  bitsliced::sub_bytes(planes);
  bitsliced::store(planes, bytes);
  std::memcpy(word, bytes, 4);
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
      // rcon >> 7 is 0 or 1, so the reduction needs no branch: 0x80 is followed by 0x1B.
      rcon = static_cast<std::uint8_t>((rcon << 1) ^ ((rcon >> 7) * 0x1B));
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
    // Inner keys are mixed because decryption adds them after InvMixColumns; the first and last
    // additions have no mixing step before them.
    if (round == 0 || round == kRounds) {
      std::memcpy(to, from, kBlockSize);
      continue;
    }
    bitsliced::Planes planes = bitsliced::load_repeated(from);
    bitsliced::inv_mix_columns(planes);
    std::uint8_t bytes[bitsliced::kBytes];
    bitsliced::store(planes, bytes);
    std::memcpy(to, bytes, kBlockSize);
  }
  return dec;
}

}  // namespace keyaccess::aes
