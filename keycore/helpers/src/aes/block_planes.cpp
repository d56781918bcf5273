// One block alone in bit planes (see bitsliced.h), and the key expansion, which runs in the
// same planes. The S-box works on the eight planes in eight general registers; every other
// step works on the planes two at a time in vectors of eight 16-bit lanes, where one
// multiplication shifts each row by its own amount.
#include <bit>
#include <cstring>
#include <utility>

#include "aes/bitsliced.h"
#include "aes/key_schedule.h"
#include "aes/le_words.h"
#include "aes/plane_steps.h"

namespace keyaccess::aes::bitsliced {
namespace {

using Word = std::uint64_t;
using Lane = std::uint16_t;

// The eight planes in general registers, for the S-box.
using BlockPlanes = std::array<BlockPlane, 8>;

// Two planes of the block: plane k in lanes 0 to 3, plane k + 4 in lanes 4 to 7, each half
// laid out as a BlockPlane: lane r holds row r (where the low bytes come first), column c
// at bit c.
using PlanePair = Lane __attribute__((vector_size(16)));
using SignedLanes = std::int16_t __attribute__((vector_size(16)));
using Halves = Word __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using HalfBytes = std::uint8_t __attribute__((vector_size(8)));
// Pair k holds planes k and k + 4.
using PairPlanes = std::array<PlanePair, 4>;

constexpr int lane_of_row(int row) { return std::endian::native == std::endian::little ? row : 3 - row; }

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

PairPlanes paired(const BlockPlanes& planes) {
  PairPlanes pairs;
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) pairs[k] = reinterpret_cast<PlanePair>(Halves{planes[k], planes[k + 4]});
  return pairs;
}

BlockPlanes unpaired(const PairPlanes& pairs) {
  BlockPlanes planes;
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) {
    const Halves halves = reinterpret_cast<Halves>(pairs[k]);
    planes[k] = halves[0];
    planes[k + 4] = halves[1];
  }
  return planes;
}

constexpr PlanePair from_lanes(const std::array<Lane, 8>& l) {
  return PlanePair{l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
}

// Lane values, row by row, in both halves of a pair.
constexpr PlanePair by_row(const std::array<Lane, 4>& rows) {
  std::array<Lane, 8> lanes{};
  for (int r = 0; r < 4; ++r) lanes[lane_of_row(r)] = lanes[4 + lane_of_row(r)] = rows[r];
  return from_lanes(lanes);
}

// Byte j of a word as the low bits count, whatever the processor's order.
Word in_memory_order(Word w) { return std::endian::native == std::endian::little ? w : __builtin_bswap64(w); }

// Once the rows are whole bytes (rows 0 and 1 in the low word, 2 and 3 in the high one),
// byte j of each word holds plane j of two rows, a row in each nibble. Lane j of `rows`
// takes byte j of both words, plane j with row r in bits 4r to 4r + 3; each pair spreads
// two such lanes over its halves, row r's nibble moved to the top of lane r and back down.
template <std::size_t k>
PlanePair spread(PlanePair rows) {
  const PlanePair pair = __builtin_shufflevector(rows, rows, k, k, k, k, k + 4, k + 4, k + 4, k + 4);
  return (pair * by_row({1 << 12, 1 << 8, 1 << 4, 1})) >> 12;
}

PairPlanes load_pairs(const std::uint8_t* bytes) {
  Word low = load_le(bytes), high = load_le(bytes + 8);
  transpose_bytes(low, high);
  const Bytes rows01 = reinterpret_cast<Bytes>(Halves{in_memory_order(transpose_bits(low)), 0});
  const Bytes rows23 = reinterpret_cast<Bytes>(Halves{in_memory_order(transpose_bits(high)), 0});
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const PlanePair rows = reinterpret_cast<PlanePair>(
      __builtin_shufflevector(kLittle ? rows01 : rows23, kLittle ? rows23 : rows01, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20,
                              5, 21, 6, 22, 7, 23));
  PairPlanes pairs;
  [&]<std::size_t... k>(std::index_sequence<k...>) { ((pairs[k] = spread<k>(rows)), ...); }
  (std::make_index_sequence<4>());
  return pairs;
}

// The other way: each lane of a half moves its row to bits 4r to 4r + 3, the lanes of the
// half are ORed together, and lanes k and k + 4 of `rows` keep planes k and k + 4.
template <std::size_t k>
PlanePair gather(PlanePair pair) {
  pair = (pair & 0xF) * by_row({1, 1 << 4, 1 << 8, 1 << 12});
  pair |= __builtin_shufflevector(pair, pair, 1, 0, 3, 2, 5, 4, 7, 6);
  pair |= __builtin_shufflevector(pair, pair, 2, 3, 0, 1, 6, 7, 4, 5);
  std::array<Lane, 8> mine{};
  mine[k] = mine[k + 4] = 0xFFFF;
  return pair & from_lanes(mine);
}

void store_pairs(const PairPlanes& pairs, std::uint8_t* bytes) {
  const PlanePair rows = [&]<std::size_t... k>(std::index_sequence<k...>) { return (gather<k>(pairs[k]) | ...); }
  (std::make_index_sequence<4>());
  Word low = in_memory_order(std::bit_cast<Word>(__builtin_convertvector(rows & 0xFF, HalfBytes)));
  Word high = in_memory_order(std::bit_cast<Word>(__builtin_convertvector(rows >> 8, HalfBytes)));
  low = transpose_bits(low);
  high = transpose_bits(high);
  transpose_bytes(low, high);
  store_le(low, bytes);
  store_le(high, bytes + 8);
}

struct PairLayout {
  // Row r of every column takes the byte of row r + n (mod 4) of the same column.
  template <int n>
  static PlanePair up(PlanePair x) {
    constexpr auto from = [](int lane) {
      const int row = lane_of_row(lane % 4);
      return lane / 4 * 4 + lane_of_row((row + n) % 4);
    };
    return __builtin_shufflevector(x, x, from(0), from(1), from(2), from(3), from(4), from(5), from(6), from(7));
  }

  // Planes (t7, t0 ^ t7, t1, t2 ^ t7, t3 ^ t7, t4, t5, t6), pair by pair.
  static PairPlanes times_x(const PairPlanes& t) {
    const Halves t37 = reinterpret_cast<Halves>(t[3]);
    const Halves t7 = __builtin_shufflevector(t37, Halves{}, 1, 2);
    const Halves t3_7 = t37 ^ t7;
    return {reinterpret_cast<PlanePair>(__builtin_shufflevector(t3_7, t3_7, 1, 0)),
            t[0] ^ reinterpret_cast<PlanePair>(t7), t[1], t[2] ^ reinterpret_cast<PlanePair>(t7)};
  }
};

// Row r takes the byte of column c + n r (mod 4): ShiftRows for n = 1, InvShiftRows for
// n = 3, which turns the four bits of lane r down by t = n r mod 4. Multiplied by
// 2^(12 - t) + 2^(16 - t), the lane has bits t to 3 at 12 to 15 - t and, from the second
// term, bits 0 to t - 1 above them, which the lane's top cuts from the rest: the turned
// row is in bits 12 to 15. Bits 4 to 11 must be clear; whatever is above them goes out.
constexpr Lane turn_factor(int t) { return static_cast<Lane>((1 << (12 - t)) + (t > 0 ? 1 << (16 - t) : 0)); }

template <int n>
constexpr PlanePair kShiftFactors =
    by_row({turn_factor(n * 0 % 4), turn_factor(n * 1 % 4), turn_factor(n * 2 % 4), turn_factor(n * 3 % 4)});

template <int n>
void shift_rows(PairPlanes& s) {
#pragma GCC unroll 4
  for (PlanePair& pair : s) pair = (pair * kShiftFactors<n>) >> 12;
}

// Bit c of every nibble takes the sum of bits 0 to c of its nibble: the sums across the
// columns.
PlanePair column_sums(PlanePair x) {
  x ^= (x << 1) & 0xEEEE;
  return x ^ ((x << 2) & 0xCCCC);
}

// Bit 15 of every lane in its low four bits.
PlanePair top_bit_across(PlanePair x) {
  return reinterpret_cast<PlanePair>(reinterpret_cast<SignedLanes>(x) >> 15) & 0x000F;
}

// The byte c in every row of one column (the first) or of all of them, pair by pair.
constexpr PairPlanes byte_pairs(std::uint8_t c, bool every_row) {
  PairPlanes pairs{};
  for (std::size_t k = 0; k < 4; ++k) {
    std::array<Lane, 8> lanes{};
    for (std::size_t half = 0; half < 2; ++half)
      for (int r = 0; r < 4; ++r)
        if (r == 0 || every_row) lanes[4 * half + lane_of_row(r)] = ((c >> (k + 4 * half)) & 1) * 0x000F;
    pairs[k] = from_lanes(lanes);
  }
  return pairs;
}

constexpr PairPlanes kSboxConstantPairs = byte_pairs(kSboxConstant, true);

// rcon_r in row 0 of every column, with the S-box's constant, which SubWord leaves out,
// everywhere.
constexpr std::array<PairPlanes, kRounds> kRoundConstantPairs = [] {
  std::array<PairPlanes, kRounds> pairs{};
  for (std::size_t r = 0; r < kRounds; ++r) {
    const PairPlanes rcon = byte_pairs(kRoundConstants[r], false);
    for (std::size_t k = 0; k < 4; ++k) pairs[r][k] = rcon[k] ^ kSboxConstantPairs[k];
  }
  return pairs;
}();

// A round key added after the S-box, or before the inverse one, with its constant.
void add_round_key_and_constant(PairPlanes& s, const PairPlanes& key) {
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) s[k] ^= key[k] ^ kSboxConstantPairs[k];
}

// The S-box that SubWord needs rides along with the state's: the top four bits of every
// lane of the state are clear, and lane r takes row r + 1 of the last round key there, whose
// bit 15 is column 3: RotWord of its last column.
void with_rot_word(PairPlanes& s, const PairPlanes& key) {
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) s[k] |= PairLayout::up<1>(key[k]) << 12;
}

template <class Circuit>
void sub_bytes(PairPlanes& s, Circuit circuit) {
  BlockPlanes planes = unpaired(s);
  circuit(planes);
  s = paired(planes);
}

// The schedule keeps the round keys pair by pair, written and read whole.
PairPlanes round_key(const Schedule& keys, std::size_t round) {
  PairPlanes pairs;
  static_assert(sizeof pairs == sizeof keys.rounds[round]);
  std::memcpy(pairs.data(), keys.rounds[round].data(), sizeof pairs);
  return pairs;
}

void keep(const PairPlanes& pairs, Schedule& keys, std::size_t round) {
  std::memcpy(keys.rounds[round].data(), pairs.data(), sizeof pairs);
}

// Round key r is round key r - 1 summed across its columns from the first one, with
// SubWord(RotWord(column 3)) ^ rcon_r added to every column. The sums with rcon_r first:
PairPlanes sums_with_rcon(const PairPlanes& last, std::size_t r) {
  PairPlanes sums;
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) sums[k] = column_sums(last[k]) ^ kRoundConstantPairs[r - 1][k];
  return sums;
}

// Then SubWord(RotWord(column 3)), from bit 15 of every lane of sub_word.
PairPlanes next_key(const PairPlanes& sums, const PairPlanes& sub_word) {
  PairPlanes next;
#pragma GCC unroll 4
  for (std::size_t k = 0; k < 4; ++k) next[k] = sums[k] ^ top_bit_across(sub_word[k]);
  return next;
}

void sbox(BlockPlanes& planes) { sbox_circuit(planes); }
void inv_sbox(BlockPlanes& planes) { inv_sbox_circuit(planes); }

// Round keys built before the rounds.
struct ReadyKeys {
  const Schedule& keys;

  PairPlanes operator[](std::size_t round) const { return round_key(keys, round); }
  void sub_bytes(PairPlanes& s, std::size_t) const { bitsliced::sub_bytes(s, sbox); }
};

// Round keys built as a block is enciphered, each by the S-box of the round that adds it.
class ExpandingKeys {
 public:
  ExpandingKeys(const std::uint8_t* key, Schedule& keys) : keys_(keys), last_(load_pairs(key)) {
    keep(last_, keys_, 0);
  }

  // The round key made last, which is the one the round adds.
  const PairPlanes& operator[](std::size_t) const { return last_; }

  void sub_bytes(PairPlanes& s, std::size_t round) {
    with_rot_word(s, last_);
    bitsliced::sub_bytes(s, sbox);
    last_ = next_key(sums_with_rcon(last_, round), s);
    keep(last_, keys_, round);
  }

 private:
  Schedule& keys_;
  PairPlanes last_;
};

// The state stays in registers from the bytes in to the bytes out.
template <class Keys>
void encrypt_planes(Keys&& keys, const std::uint8_t* in, std::uint8_t* out) {
  PairPlanes s = load_pairs(in);
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    keys.sub_bytes(s, round);
    shift_rows<1>(s);
    mix_columns<PairLayout>(s);
    add_round_key_and_constant(s, keys[round]);
  }
  keys.sub_bytes(s, kRounds);
  shift_rows<1>(s);
  add_round_key_and_constant(s, keys[kRounds]);
  store_pairs(s, out);
}

}  // namespace

BlockPlane kept_plane(const Schedule& keys, std::size_t round, std::size_t j) {
  return reinterpret_cast<Halves>(round_key(keys, round)[j % 4])[j / 4];
}

// Each round key waits for the S-box of the one before, so the path from one S-box to the
// next stays in general registers: column 3 of round key r is SubWord(RotWord(column 3 of
// round key r - 1)) ^ rcon_r ^ the sum of the columns of round key r - 1, and that sum comes
// from the round keys in vectors, built beside it.
__attribute__((flatten)) void round_keys(const std::uint8_t* key, Schedule& keys) {
  PairPlanes last = load_pairs(key);
  const BlockPlanes first = unpaired(last);
  keep(last, keys, 0);
  // Bit 15 of lane r: column 3 of row r + 1 of the last round key, RotWord of its column 3.
  BlockPlanes rot_word;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) rot_word[j] = std::rotr(first[j], 4);
  for (std::size_t r = 1; r <= kRounds; ++r) {
    const PairPlanes sums = sums_with_rcon(last, r);
    // Bit 15 of lane r: column 3 of those sums, the sum of row r of the last round key with
    // rcon_r.
    PairPlanes row_sums;
#pragma GCC unroll 4
    for (std::size_t k = 0; k < 4; ++k) row_sums[k] = sums[k] << 12;
    const BlockPlanes column3_rest = unpaired(row_sums);
    sbox(rot_word);
    last = next_key(sums, paired(rot_word));
    keep(last, keys, r);
#pragma GCC unroll 8
    for (std::size_t j = 0; j < 8; ++j) rot_word[j] = std::rotr(rot_word[j] ^ column3_rest[j], 16);
  }
}

// One block is worth whole rounds in registers.
__attribute__((flatten)) void encrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out) {
  encrypt_planes(ReadyKeys{keys}, in, out);
}

__attribute__((flatten)) void encrypt_block_expanding(const std::uint8_t* key, Schedule& keys, const std::uint8_t* in,
                                                      std::uint8_t* out) {
  encrypt_planes(ExpandingKeys(key, keys), in, out);
}

// The inverse cipher as it stands (not the equivalent one), so that it adds the round keys
// of the cipher, last first: InvMixColumns follows AddRoundKey.
__attribute__((flatten)) void decrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out) {
  PairPlanes s = load_pairs(in);
  add_round_key_and_constant(s, round_key(keys, kRounds));
  for (std::size_t round = kRounds - 1; round > 0; --round) {
    sub_bytes(s, inv_sbox);
    shift_rows<3>(s);
    add_round_key_and_constant(s, round_key(keys, round));
    inv_mix_columns<PairLayout>(s);
  }
  sub_bytes(s, inv_sbox);
  shift_rows<3>(s);
  add_round_key(s, round_key(keys, 0));
  store_pairs(s, out);
}

}  // namespace keyaccess::aes::bitsliced
