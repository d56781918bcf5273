// One block alone in bit planes of one 64-bit word each (see bitsliced.h), and the key
// expansion, which runs in the same planes.
#include <bit>
#include <type_traits>

#include "aes/bitsliced.h"
#include "aes/key_schedule.h"
#include "aes/le_words.h"
#include "aes/plane_steps.h"

namespace keyaccess::aes::bitsliced {
namespace {

using Word = std::uint64_t;

// Bit 0 of every lane, the lowest four bits of every lane, and the three copies.
constexpr Word kLaneBit0 = 0x0001'0001'0001'0001ull;
constexpr Word kLowNibbles = 0x000F'000F'000F'000Full;
constexpr Word kThreeCopies = 0x0111;

// Exchanges bits 8i + j and 8j + i (i, j below 8): the bytes of a word become its bit planes.
Word transpose_bits(Word x) {
  Word t = (x ^ (x >> 7)) & 0x00AA00AA'00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC'0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000'F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

// Exchanges rows and columns of a block held in two words: byte 4c + r of the block becomes
// byte 4r + c. Bit 4 of the bit index (row bit 1) trades places with the word (column bit
// 1), bit 3 (row bit 0) with bit 5 (column bit 0).
void transpose_bytes(Word& low, Word& high) {
  Word t = ((low >> 16) ^ high) & 0x0000FFFF'0000FFFFull;
  high ^= t;
  low ^= t << 16;
  for (Word* x : {&low, &high}) {
    t = ((*x >> 24) ^ *x) & 0x00000000'FF00FF00ull;
    *x ^= t ^ (t << 24);
  }
}

// Once the rows are whole bytes (rows 0 and 1 in the low word, 2 and 3 in the high one),
// byte j of each word holds plane j of two rows, a row in each nibble.
BlockPlanes load_block(const std::uint8_t* bytes) {
  Word low = load_le(bytes), high = load_le(bytes + 8);
  transpose_bytes(low, high);
  low = transpose_bits(low);
  high = transpose_bits(high);
  BlockPlanes planes;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) {
    const Word rows01 = (low >> (8 * j)) & 0xFF, rows23 = (high >> (8 * j)) & 0xFF;
    const Word lanes = (rows01 & 0xF) | ((rows01 & 0xF0) << 12) | ((rows23 & 0xF) << 32) | ((rows23 & 0xF0) << 44);
    planes[j] = lanes * kThreeCopies;
  }
  return planes;
}

void store_block(const BlockPlanes& planes, std::uint8_t* bytes) {
  Word low = 0, high = 0;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) {
    const Word p = planes[j];
    low |= ((p & 0xF) | ((p >> 12) & 0xF0)) << (8 * j);
    high |= (((p >> 32) & 0xF) | ((p >> 44) & 0xF0)) << (8 * j);
  }
  low = transpose_bits(low);
  high = transpose_bits(high);
  transpose_bytes(low, high);
  store_le(low, bytes);
  store_le(high, bytes + 8);
}

// Row r of every column takes the byte of row r + n (mod 4) of the same column.
struct BlockRows {
  template <int n>
  static BlockPlane up(BlockPlane x) {
    return std::rotr(x, 16 * n);
  }
};

// The lanes of the rows r for which (n r mod 4) has bit b set.
constexpr Word lanes_shifted_by(int n, int b) {
  Word lanes = 0;
  for (int r = 0; r < 4; ++r)
    if (((n * r % 4) >> b) & 1) lanes |= 0xFFFFull << (16 * r);
  return lanes;
}

// x where the mask is clear, y where it is set.
Word select(Word x, Word y, Word mask) { return x ^ ((x ^ y) & mask); }

// Row r takes the byte of column c + n r (mod 4): ShiftRows for n = 1, InvShiftRows for
// n = 3. Lane r shifts down by (n r mod 4) bits, a bit of that amount at a time, which
// leaves its lowest four bits whole; they become the three copies again.
template <int n>
BlockPlane shift_rows(BlockPlane x) {
  x = select(x, x >> 1, lanes_shifted_by(n, 0));
  x = select(x, x >> 2, lanes_shifted_by(n, 1));
  return (x & kLowNibbles) * kThreeCopies;
}

template <int n>
void shift_rows(BlockPlanes& s) {
#pragma GCC unroll 8
  for (BlockPlane& plane : s) plane = shift_rows<n>(plane);
}

// Bit c of every nibble takes the sum of bits 0 to c of its nibble: the sums across the
// columns.
BlockPlane column_sums(BlockPlane x) {
  x ^= (x << 1) & 0xEEEE'EEEE'EEEE'EEEEull;
  return x ^ ((x << 2) & 0xCCCC'CCCC'CCCC'CCCCull);
}

// rcon_r in row 0 of every column, plane by plane.
constexpr std::array<BlockPlanes, kRounds> kRoundConstantPlanes = [] {
  std::array<BlockPlanes, kRounds> planes{};
  for (std::size_t r = 0; r < kRounds; ++r)
    for (std::size_t j = 0; j < 8; ++j) planes[r][j] = ((kRoundConstants[r] >> j) & 1) * 0x0FFFu;
  return planes;
}();

// The S-box that SubWord needs rides along with the state's: the top four bits of every
// lane of the state are clear, and bit 15 of lane r takes column 3 of row r + 1 of the last
// round key, which is RotWord of its last column.
constexpr Word kTopBits = 0x8000'8000'8000'8000ull;

BlockPlane with_rot_word(BlockPlane state, BlockPlane key) { return state | (std::rotr(key, 4) & kTopBits); }

// The schedule keeps the planes as they are. They are written and read a plane at a time:
// a wider copy would read back narrower stores, which the processor cannot forward.
static_assert(std::is_same_v<BlockPlanes, std::remove_cvref_t<decltype(Schedule::rounds[0])>>);

void load_key(const std::uint8_t* key, Schedule& keys) {
  const BlockPlanes planes = load_block(key);
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) keys.rounds[0][j] = planes[j];
}

// Round key r from round key r - 1, once the S-box has been through bit 15 of every lane of
// s: round key r - 1 summed across its columns from the first one, with
// SubWord(RotWord(column 3)) ^ rcon_r added to every column.
void next_key(const BlockPlanes& s, Schedule& keys, std::size_t r) {
  const BlockPlanes& rcon = kRoundConstantPlanes[r - 1];
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j)
    keys.rounds[r][j] = column_sums(keys.rounds[r - 1][j]) ^ (((s[j] >> 15) & kLaneBit0) * 0x0FFFu) ^ rcon[j];
}

// Round keys built before the rounds.
struct ReadyKeys {
  const Schedule& keys;

  const BlockPlanes& operator[](std::size_t round) const { return keys.rounds[round]; }
  void sub_bytes(BlockPlanes& s, std::size_t) const { sbox_circuit(s); }
};

// Round keys built as a block is enciphered, each by the S-box of the round that adds it.
struct ExpandingKeys {
  Schedule& keys;

  const BlockPlanes& operator[](std::size_t round) const { return keys.rounds[round]; }

  void sub_bytes(BlockPlanes& s, std::size_t round) const {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < 8; ++j) s[j] = with_rot_word(s[j], keys.rounds[round - 1][j]);
    sbox_circuit(s);
    next_key(s, keys, round);
  }
};

// The state stays in registers from the bytes in to the bytes out.
template <class Keys>
void encrypt_planes(const Keys& keys, const std::uint8_t* in, std::uint8_t* out) {
  BlockPlanes s = load_block(in);
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    keys.sub_bytes(s, round);
    shift_rows<1>(s);
    mix_columns<BlockRows>(s);
    add_round_key(s, keys[round]);
  }
  keys.sub_bytes(s, kRounds);
  shift_rows<1>(s);
  add_round_key(s, keys[kRounds]);
  store_block(s, out);
}

}  // namespace

__attribute__((flatten)) void round_keys(const std::uint8_t* key, Schedule& keys) {
  load_key(key, keys);
  for (std::size_t r = 1; r <= kRounds; ++r) {
    // With no state beside it, the rest of every lane may hold anything.
    BlockPlanes rot_word;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < 8; ++j) rot_word[j] = std::rotr(keys.rounds[r - 1][j], 4);
    sbox_circuit(rot_word);
    next_key(rot_word, keys, r);
  }
}

// One block is worth whole rounds in registers.
__attribute__((flatten)) void encrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out) {
  encrypt_planes(ReadyKeys{keys}, in, out);
}

__attribute__((flatten)) void encrypt_block_expanding(const std::uint8_t* key, Schedule& keys, const std::uint8_t* in,
                                                      std::uint8_t* out) {
  load_key(key, keys);
  encrypt_planes(ExpandingKeys{keys}, in, out);
}

// The inverse cipher as it stands (not the equivalent one), so that it adds the round keys
// of the cipher, last first: InvMixColumns follows AddRoundKey.
__attribute__((flatten)) void decrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out) {
  BlockPlanes s = load_block(in);
  add_round_key(s, keys.rounds[kRounds]);
  for (std::size_t round = kRounds - 1; round > 0; --round) {
    inv_sub_bytes(s);
    shift_rows<3>(s);
    add_round_key(s, keys.rounds[round]);
    inv_mix_columns<BlockRows>(s);
  }
  inv_sub_bytes(s);
  shift_rows<3>(s);
  add_round_key(s, keys.rounds[0]);
  store_block(s, out);
}

}  // namespace keyaccess::aes::bitsliced
