// Four blocks at a time in bit planes; a last group of fewer blocks runs in a zeroed
// buffer, so the work depends on the length alone.
#include <array>
#include <cstring>

#include "aes/bitsliced.h"
#include "aes/engines.h"

namespace keyaccess::aes {
namespace {

using bitsliced::Planes;
using KeyPlanes = std::array<Planes, kRounds + 1>;

KeyPlanes key_planes(const RoundKeys& keys) {
  KeyPlanes planes;
  for (std::size_t r = 0; r <= kRounds; ++r) planes[r] = bitsliced::load_repeated(keys.data() + kBlockSize * r);
  return planes;
}

// The rounds of the cipher, or with the inverse steps those of the equivalent inverse cipher.
struct Forward {
  static void sub(Planes& s) { bitsliced::sub_bytes(s); }
  static void shift(Planes& s) { bitsliced::shift_rows(s); }
  static void mix(Planes& s) { bitsliced::mix_columns(s); }
};

struct Inverse {
  static void sub(Planes& s) { bitsliced::inv_sub_bytes(s); }
  static void shift(Planes& s) { bitsliced::inv_shift_rows(s); }
  static void mix(Planes& s) { bitsliced::inv_mix_columns(s); }
};

template <class Steps>
void run_group(const KeyPlanes& keys, Planes& state) {
  bitsliced::add(state, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    Steps::sub(state);
    Steps::shift(state);
    Steps::mix(state);
    bitsliced::add(state, keys[round]);
  }
  Steps::sub(state);
  Steps::shift(state);
  bitsliced::add(state, keys[kRounds]);
}

template <class Steps>
void run_blocks(const RoundKeys& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  const KeyPlanes planes = key_planes(keys);
  for (; blocks >= bitsliced::kBlocks; blocks -= bitsliced::kBlocks) {
    Planes state = bitsliced::load(in);
    run_group<Steps>(planes, state);
    bitsliced::store(state, out);
    in += bitsliced::kBytes;
    out += bitsliced::kBytes;
  }
  if (blocks == 0) return;
  std::uint8_t group[bitsliced::kBytes] = {};
  std::memcpy(group, in, blocks * kBlockSize);
  Planes state = bitsliced::load(group);
  run_group<Steps>(planes, state);
  bitsliced::store(state, group);
  std::memcpy(out, group, blocks * kBlockSize);
}

}  // namespace

void portable_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks<Forward>(enc, in, out, blocks);
}

void portable_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks<Inverse>(dec, in, out, blocks);
}

}  // namespace keyaccess::aes
