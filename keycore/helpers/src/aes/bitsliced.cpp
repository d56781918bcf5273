// Eight blocks at once in bit planes of two 64-bit halves (see bitsliced.h).
#include "aes/bitsliced.h"

#include <bit>
#include <type_traits>

#include "aes/le_words.h"
#include "aes/plane_steps.h"

namespace keyaccess::aes::bitsliced {
namespace {

using Word = std::uint64_t;

constexpr Plane splat(Word w) { return Plane{w, w}; }

// Each half of the planes holds four blocks. A bit of four blocks has a 9-bit index: in
// memory bit j of byte p = 4c + r of block k has index 8 (16k + p) + j, that is the fields
// k, c, r, j from the top; in the planes it has index 64 j + 16r + 4c + k. Loading is that
// permutation of index bits, made of swaps of two index bits at a time, on both halves at
// once: the top three bits pick one of eight words, the low six a bit in the word.

// Positions of the bits of a word whose index has bit `bit` clear.
constexpr Word clear_bit_positions(int bit) {
  Word m = 0;
  for (int i = 0; i < 64; ++i)
    if (((i >> bit) & 1) == 0) m |= Word{1} << i;
  return m;
}

// Exchanges bit `word_bit` of the word index with bit `bit` of the in-word index.
template <int word_bit, int bit>
void swap_across_words(Planes& w) {
  constexpr int distance = 1 << bit;
  constexpr Plane mask = splat(clear_bit_positions(bit));
  for (std::size_t i = 0; i < 8; ++i) {
    if ((i >> word_bit) & 1) continue;
    Plane& low = w[i];
    Plane& high = w[i | (std::size_t{1} << word_bit)];
    const Plane t = ((low >> distance) ^ high) & mask;
    high ^= t;
    low ^= t << distance;
  }
}

// Exchanges bits `low` and `high` (low < high) of the in-word index in every word.
template <int low, int high>
void swap_within_words(Planes& w) {
  constexpr int distance = (1 << high) - (1 << low);
  constexpr Plane mask = splat(~clear_bit_positions(low) & clear_bit_positions(high));
  for (Plane& x : w) {
    const Plane t = ((x >> distance) ^ x) & mask;
    x ^= t ^ (t << distance);
  }
}

// Words of memory hold k1 k0 c1 in the word index and c0 r1 r0 j2 j1 j0 in the word. The
// swaps across words bring the bits of j into the word index (j1 j0 j2, which names the
// planes) and leave c0 r1 r0 c1 k1 k0 in the word; three swaps within make that
// r1 r0 c1 c0 k1 k0.
constexpr std::size_t word_of_plane(std::size_t j) { return ((j & 2) << 1) | ((j & 1) << 1) | (j >> 2); }

void memory_to_planes(Planes& w) {
  swap_across_words<0, 2>(w);  // c1 <-> j2
  swap_across_words<2, 1>(w);  // k1 <-> j1
  swap_across_words<1, 0>(w);  // k0 <-> j0
  swap_within_words<4, 5>(w);
  swap_within_words<3, 4>(w);
  swap_within_words<2, 3>(w);
}

void planes_to_memory(Planes& w) {
  swap_within_words<2, 3>(w);
  swap_within_words<3, 4>(w);
  swap_within_words<4, 5>(w);
  swap_across_words<1, 0>(w);
  swap_across_words<2, 1>(w);
  swap_across_words<0, 2>(w);
}

// The plane as eight 16-bit lanes, one row of four columns each.
using Rows = std::uint16_t __attribute__((vector_size(16)));

// Lane i of a half is row i where the low bytes come first, row 3 - i elsewhere.
constexpr int lane_of_row(int row) { return std::endian::native == std::endian::little ? row : 3 - row; }

// Row r of every column takes the byte of row r + n (mod 4) of the same column.
template <int n>
Plane rows_up(Plane x) {
  constexpr auto from = [](int lane) {
    const int row = lane_of_row(lane % 4);
    return lane / 4 * 4 + lane_of_row((row + n) % 4);
  };
  const Rows rows = reinterpret_cast<Rows>(x);
  return reinterpret_cast<Plane>(__builtin_shufflevector(rows, rows, from(0), from(1), from(2), from(3), from(4),
                                                         from(5), from(6), from(7)));
}

// Column c of every row takes the byte of column c + n (mod 4) of the same row.
template <int n>
Plane columns_left(Plane x) {
  const Rows rows = reinterpret_cast<Rows>(x);
  return reinterpret_cast<Plane>((rows >> (4 * n)) | (rows << (16 - 4 * n)));
}

// x where the mask is clear, y where it is set.
Plane select(Plane x, Plane y, Plane mask) { return x ^ ((x ^ y) & mask); }

constexpr Plane kRows1And3 = splat(0xFFFF0000'FFFF0000ull);
template <int row>
constexpr Plane kRow = splat(0xFFFFull << (16 * row));

template <int n>
Plane columns_left_by(Plane x) {
  if constexpr (n % 4 == 0)
    return x;
  else
    return columns_left<n % 4>(x);
}

// Row r takes the byte of column c + n * r: ShiftRows for n = 1, InvShiftRows for n = 3.
template <int n>
Plane shift_rows(Plane x) {
  return (x & kRow<0>) | (columns_left_by<n>(x) & kRow<1>) | (columns_left_by<2 * n>(x) & kRow<2>) |
         (columns_left_by<3 * n>(x) & kRow<3>);
}

// The rounds skip ShiftRows: the state is then kept turned, row r of the planes holding the
// true row r turned by `turn` * r columns (mod 4); column c of the true state is at column
// c + turn * r of row r. Leaving out ShiftRows adds one to the turn, leaving out
// InvShiftRows takes one away, and MixColumns finds the bytes of a true column where the
// turn has put them. After ten rounds the turn is 2 either way, undone once at the end.

// From a turn of 2 to none: rows 1 and 3 turn by two columns.
void unturn_by_two(Planes& s) {
#pragma GCC unroll 8
  for (Plane& plane : s) plane = select(plane, columns_left<2>(plane), kRows1And3);
}

// Row r of every true column takes the byte of row r + n of that column.
template <int turn>
struct TurnedRows {
  static Planes times_x(const Planes& t) { return bitsliced::times_x(t); }

  template <int n>
  static Plane up(Plane x) {
    constexpr int columns = turn * n % 4;
    if constexpr (columns == 0)
      return rows_up<n>(x);
    else
      return columns_left<columns>(rows_up<n>(x));
  }
};

// Calls step with the turn as a constant; the branch depends on the round alone.
template <class Step>
void with_turn(std::size_t turn, Step step) {
  switch (turn % 4) {
    case 0: return step(std::integral_constant<int, 0>());
    case 1: return step(std::integral_constant<int, 1>());
    case 2: return step(std::integral_constant<int, 2>());
    default: return step(std::integral_constant<int, 3>());
  }
}

void mix_turned_columns(Planes& s, std::size_t turn) {
  with_turn(turn, [&s](auto t) { mix_columns<TurnedRows<decltype(t)::value>>(s); });
}

void inv_mix_turned_columns(Planes& s, std::size_t turn) {
  with_turn(turn, [&s](auto t) { inv_mix_columns<TurnedRows<decltype(t)::value>>(s); });
}

// Bit c of lane r of a block's plane repeated in the four blocks of column c.
Plane in_four_blocks(BlockPlane x) {
  Word bits = x & 0x000F000F'000F000Full;
  bits = (bits | (bits << 6)) & 0x03030303'03030303ull;
  bits = (bits | (bits << 3)) & 0x11111111'11111111ull;
  return splat(bits * 0xF);
}

}  // namespace

Planes load(const std::uint8_t* bytes) {
  constexpr std::size_t kHalf = kBytes / 2;
  Planes w;
  for (std::size_t g = 0; g < 8; ++g) w[g] = Plane{load_le(bytes + 8 * g), load_le(bytes + kHalf + 8 * g)};
  memory_to_planes(w);
  Planes planes;
  for (std::size_t j = 0; j < 8; ++j) planes[j] = w[word_of_plane(j)];
  return planes;
}

void store(const Planes& planes, std::uint8_t* bytes) {
  constexpr std::size_t kHalf = kBytes / 2;
  Planes w;
  for (std::size_t j = 0; j < 8; ++j) w[word_of_plane(j)] = planes[j];
  planes_to_memory(w);
  for (std::size_t g = 0; g < 8; ++g) {
    store_le(w[g][0], bytes + 8 * g);
    store_le(w[g][1], bytes + kHalf + 8 * g);
  }
}

KeyPlanes in_every_block(const Schedule& keys, Direction direction) {
  const bool deciphering = direction == Direction::Decipher;
  KeyPlanes planes;
  for (std::size_t r = 0; r <= kRounds; ++r) {
    // The round keys added after an S-box or before an inverse one carry its constant.
    const bool with_constant = deciphering ? r < kRounds : r > 0;
    with_turn((deciphering ? 3 : 1) * r, [&](auto turn) {
      // Row i takes the byte of column c - turn * i.
      constexpr int n = 4 - decltype(turn)::value;
      const std::size_t round = deciphering ? kRounds - r : r;
      for (std::size_t j = 0; j < 8; ++j) {
        const bool constant_bit = with_constant && ((kSboxConstant >> j) & 1);
        planes[r][j] = shift_rows<n>(in_four_blocks(kept_plane(keys, round, j))) ^ splat(constant_bit ? ~Word{0} : 0);
      }
    });
  }
  return planes;
}

void encrypt(const KeyPlanes& keys, Planes& s) {
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    sbox_circuit(s);
    mix_turned_columns(s, round);
    add_round_key(s, keys[round]);
  }
  sbox_circuit(s);
  add_round_key(s, keys[kRounds]);
  unturn_by_two(s);
}

// The inverse cipher as it stands (not the equivalent one), so that it adds the round keys
// of the cipher, last first: InvMixColumns follows AddRoundKey.
void decrypt(const KeyPlanes& keys, Planes& s) {
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    inv_sub_bytes(s);
    add_round_key(s, keys[round]);
    inv_mix_turned_columns(s, 4 - round % 4);
  }
  inv_sub_bytes(s);
  add_round_key(s, keys[kRounds]);
  unturn_by_two(s);
}

}  // namespace keyaccess::aes::bitsliced
