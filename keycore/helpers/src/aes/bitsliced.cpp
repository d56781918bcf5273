#include "aes/bitsliced.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "aes/key_schedule.h"
#include "aes/sbox_circuit.h"

namespace keyaccess::aes::bitsliced {
namespace {

using Word = std::uint64_t;

template <class P>
constexpr P splat(Word w) {
  if constexpr (std::is_same_v<P, BlockPlane>)
    return w;
  else
    return P{w, w};
}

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
  constexpr Plane mask = splat<Plane>(clear_bit_positions(bit));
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
  constexpr Plane mask = splat<Plane>(~clear_bit_positions(low) & clear_bit_positions(high));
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

Word load_le(const std::uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return std::endian::native == std::endian::little ? w : __builtin_bswap64(w);
}

void store_le(Word w, std::uint8_t* p) {
  if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, sizeof w);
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

template <int n>
BlockPlane rows_up(BlockPlane x) {
  return std::rotr(x, 16 * n);
}

// Column c of every row takes the byte of column c + n (mod 4) of the same row.
template <int n>
Plane columns_left(Plane x) {
  const Rows rows = reinterpret_cast<Rows>(x);
  return reinterpret_cast<Plane>((rows >> (4 * n)) | (rows << (16 - 4 * n)));
}

// The top n bits of every lane become undefined.
template <int n>
BlockPlane columns_left(BlockPlane x) {
  return x >> n;
}

template <class P>
using PlanesOf = std::array<P, 8>;

// x where the mask is clear, y where it is set.
template <class P>
P select(P x, P y, P mask) {
  return x ^ ((x ^ y) & mask);
}

template <class P>
constexpr P kRows1And3 = splat<P>(0xFFFF0000'FFFF0000ull);
template <class P, int row>
constexpr P kRow = splat<P>(0xFFFFull << (16 * row));

template <int n, class P>
P columns_left_by(P x) {
  if constexpr (n % 4 == 0)
    return x;
  else
    return columns_left<n % 4>(x);
}

// Row r takes the byte of column c + n * r: ShiftRows for n = 1, InvShiftRows for n = 3.
template <int n, class P>
P shift_rows(P x) {
  return (x & kRow<P, 0>) | (columns_left_by<n>(x) & kRow<P, 1>) | (columns_left_by<2 * n>(x) & kRow<P, 2>) |
         (columns_left_by<3 * n>(x) & kRow<P, 3>);
}

// Shifts the rows of one block and defines every lane again from its lowest four bits,
// which the shifts leave whole.
template <int n>
void shift_rows_tidied(BlockPlanes& s) {
#pragma GCC unroll 8
  for (BlockPlane& plane : s) plane = (shift_rows<n>(plane) & 0x000F000F'000F000Full) * 0x1111u;
}

// The rounds of eight blocks skip ShiftRows: the state is then kept turned, row r of the
// planes holding the true row r turned by `turn` * r columns (mod 4); column c of the true
// state is at column c + turn * r of row r. Leaving out ShiftRows adds one to the turn,
// leaving out InvShiftRows takes one away, and MixColumns finds the bytes of a true column
// where the turn has put them. After ten rounds the turn is 2 either way, undone once at
// the end. One block shifts its rows, which tidies them too, and takes its round keys as
// they are.

// From a turn of 2 to none: rows 1 and 3 turn by two columns.
template <class P>
void unturn_by_two(PlanesOf<P>& s) {
#pragma GCC unroll 8
  for (P& plane : s) plane = select(plane, columns_left<2>(plane), kRows1And3<P>);
}

// Row r of every true column takes the byte of row r + n of that column.
template <int turn, int n, class P>
P true_rows_up(P x) {
  constexpr int columns = turn * n % 4;
  if constexpr (columns == 0)
    return rows_up<n>(x);
  else
    return columns_left<columns>(rows_up<n>(x));
}

// The inverse of the S-box's affine map, constant included: bit i is s_(i-1) ^ s_(i-3) ^
// s_(i-6) ^ bit i of 0x05.
template <class P>
void inv_affine(PlanesOf<P>& s) {
  const PlanesOf<P> a = s;
  s[0] = ~(a[7] ^ a[5] ^ a[2]);
  s[1] = a[0] ^ a[6] ^ a[3];
  s[2] = ~(a[1] ^ a[7] ^ a[4]);
  s[3] = a[2] ^ a[0] ^ a[5];
  s[4] = a[3] ^ a[1] ^ a[6];
  s[5] = a[4] ^ a[2] ^ a[7];
  s[6] = a[5] ^ a[3] ^ a[0];
  s[7] = a[6] ^ a[4] ^ a[1];
}

// The inverse S-box is the S-box between two inverse affine maps: the S-box of A^-1(y) is
// A(A^-1(y)^-1) ^ 0x63, and A^-1 of that leaves the inverse A^-1(y)^-1.
template <class P>
void inv_sub_bytes(PlanesOf<P>& s) {
  inv_affine(s);
  sbox_circuit(s);
  inv_affine(s);
}

// Multiplication by x in every byte.
template <class P>
PlanesOf<P> times_x(const PlanesOf<P>& t) {
  return {t[7], t[0] ^ t[7], t[1], t[2] ^ t[7], t[3] ^ t[7], t[4], t[5], t[6]};
}

// Row r: 2 a_r ^ 3 a_(r+1) ^ a_(r+2) ^ a_(r+3) = 2 (a_r ^ a_(r+1)) ^ a_(r+1) ^ a_(r+2) ^ a_(r+3),
// and a_(r+2) ^ a_(r+3) is the first sum two rows on.
template <int turn, class P>
void mix_columns(PlanesOf<P>& s) {
  PlanesOf<P> sum, rest;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) {
    const P up1 = true_rows_up<turn, 1>(s[j]);
    sum[j] = s[j] ^ up1;
    rest[j] = up1 ^ true_rows_up<turn, 2>(sum[j]);
  }
  const PlanesOf<P> doubled = times_x(sum);
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) s[j] = doubled[j] ^ rest[j];
}

template <class P>
void add_round_key(PlanesOf<P>& s, const PlanesOf<P>& key) {
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) s[j] ^= key[j];
}

// The inverse is the forward mix after a_r ^= 4 (a_r ^ a_(r+2)).
template <int turn, class P>
void inv_mix_columns(PlanesOf<P>& s) {
  PlanesOf<P> pairs;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) pairs[j] = s[j] ^ true_rows_up<turn, 2>(s[j]);
  add_round_key(s, times_x(times_x(pairs)));
  mix_columns<turn>(s);
}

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

// Round keys built before the rounds.
template <class P>
struct ReadyKeys {
  const std::array<PlanesOf<P>, kRounds + 1>& keys;

  const PlanesOf<P>& operator[](std::size_t round) const { return keys[round]; }
  void sub_bytes(PlanesOf<P>& s, std::size_t) const { sbox_circuit(s); }
};

void shift_and_mix(Planes& s, std::size_t round) {
  with_turn(round, [&s](auto turn) { mix_columns<decltype(turn)::value>(s); });
}

void shift_and_mix(BlockPlanes& s, std::size_t) {
  shift_rows_tidied<1>(s);
  mix_columns<0>(s);
}

// The groups leave InvShiftRows out; their turn drops by one a round.
void inv_shift_rows(Planes&) {}
void inv_shift_rows(BlockPlanes& s) { shift_rows_tidied<3>(s); }

void inv_mix(Planes& s, std::size_t round) {
  with_turn(4 - round % 4, [&s](auto turn) { inv_mix_columns<decltype(turn)::value>(s); });
}

void inv_mix(BlockPlanes& s, std::size_t) { inv_mix_columns<0>(s); }

// The cipher's round keys in the order the inverse cipher adds them.
struct LastFirst {
  const BlockKeyPlanes& keys;

  const BlockPlanes& operator[](std::size_t round) const { return keys[kRounds - round]; }
};

// The last round after its S-box, where n is 1 enciphering and 3 deciphering.
template <int n>
void last_round(Planes& s, const Planes& key) {
  add_round_key(s, key);
  unturn_by_two(s);
}

template <int n>
void last_round(BlockPlanes& s, const BlockPlanes& key) {
  shift_rows_tidied<n>(s);
  add_round_key(s, key);
}

template <class P, class Keys>
void encrypt_planes(Keys&& keys, PlanesOf<P>& s) {
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    keys.sub_bytes(s, round);
    shift_and_mix(s, round);
    add_round_key(s, keys[round]);
  }
  keys.sub_bytes(s, kRounds);
  last_round<1>(s, keys[kRounds]);
}

// The inverse cipher as it stands (not the equivalent one), so that it adds the round keys
// of the cipher, last first: InvMixColumns follows AddRoundKey.
template <class P, class Keys>
void decrypt_planes(const Keys& keys, PlanesOf<P>& s) {
  add_round_key(s, keys[0]);
  for (std::size_t round = 1; round < kRounds; ++round) {
    inv_sub_bytes(s);
    inv_shift_rows(s);
    add_round_key(s, keys[round]);
    inv_mix(s, round);
  }
  inv_sub_bytes(s);
  last_round<3>(s, keys[kRounds]);
}

// Bit c of every nibble takes the sum of bits 0 to c of its nibble: the sums across the
// columns of a tidy block plane.
BlockPlane column_sums(BlockPlane x) {
  x ^= (x << 1) & 0xEEEEEEEE'EEEEEEEEull;
  return x ^ ((x << 2) & 0xCCCCCCCC'CCCCCCCCull);
}

// rcon_r in row 0 of every column, plane by plane.
constexpr std::array<BlockPlanes, kRounds> kRoundConstantPlanes = [] {
  std::array<BlockPlanes, kRounds> planes{};
  for (std::size_t r = 0; r < kRounds; ++r)
    for (std::size_t j = 0; j < 8; ++j) planes[r][j] = ((kRoundConstants[r] >> j) & 1) ? 0xFFFF : 0;
  return planes;
}();

// The S-box that SubWord needs rides along with the state's: the state keeps three copies
// of its row in the low 12 bits of every lane, where the shifts of a round cannot reach
// from the top, and RotWord of the last round key's row takes the top nibble.
constexpr BlockPlane kStateCopies = 0x0FFF0FFF'0FFF0FFFull;

BlockPlane with_rot_word(BlockPlane state, BlockPlane key) {
  return (state & kStateCopies) | ((rows_up<1>(key) & 0x000F000F'000F000Full) << 12);
}

// SubBytes of the state, and round key r from round key r - 1: round key r - 1 summed
// across its columns from the first one, with SubWord(RotWord(column 3)) ^ rcon_r added
// to every column.
BlockPlanes sub_bytes_and_next_key(BlockPlanes s, const BlockPlanes& last, const BlockPlanes& rcon, BlockPlanes& next) {
  for (std::size_t j = 0; j < 8; ++j) {
    s[j] = with_rot_word(s[j], last[j]);
    next[j] = column_sums(last[j]);
  }
  sbox_circuit(s);
  for (std::size_t j = 0; j < 8; ++j) next[j] ^= (((s[j] >> 15) & 0x00010001'00010001ull) * 0xFFFF) ^ rcon[j];
  return s;
}

// The round keys alone, with no state beside them.
__attribute__((flatten)) BlockKeyPlanes expand_key(const std::uint8_t* key) {
  BlockKeyPlanes keys;
  keys[0] = load_block(key);
  for (std::size_t r = 1; r <= kRounds; ++r) sub_bytes_and_next_key({}, keys[r - 1], kRoundConstantPlanes[r - 1], keys[r]);
  return keys;
}

// Round keys built as a block is enciphered, each by the S-box of the round that adds it.
class ExpandingKeys {
 public:
  ExpandingKeys(const std::uint8_t* key, BlockKeyPlanes& keys) : keys_(keys) { keys_[0] = load_block(key); }

  const BlockPlanes& operator[](std::size_t round) const { return keys_[round]; }

  void sub_bytes(BlockPlanes& s, std::size_t round) {
    s = sub_bytes_and_next_key(s, keys_[round - 1], kRoundConstantPlanes[round - 1], keys_[round]);
  }

 private:
  BlockKeyPlanes& keys_;
};

// Bit c of lane r repeated in the four blocks of column c.
Plane in_four_blocks(BlockPlane x) {
  Word bits = x & 0x000F000F'000F000Full;
  bits = (bits | (bits << 6)) & 0x03030303'03030303ull;
  bits = (bits | (bits << 3)) & 0x11111111'11111111ull;
  return splat<Plane>(bits * 0xF);
}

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

// Once the rows are whole bytes (rows 0 and 1 in the low word, 2 and 3 in the high one),
// byte j of each word holds plane j of two rows, a row in each nibble.
BlockPlanes load_block(const std::uint8_t* bytes) {
  Word low = load_le(bytes), high = load_le(bytes + 8);
  transpose_bytes(low, high);
  low = transpose_bits(low);
  high = transpose_bits(high);
  BlockPlanes planes;
  for (std::size_t j = 0; j < 8; ++j) {
    const Word rows01 = (low >> (8 * j)) & 0xFF, rows23 = (high >> (8 * j)) & 0xFF;
    const Word lanes = (rows01 & 0xF) | ((rows01 & 0xF0) << 12) | ((rows23 & 0xF) << 32) | ((rows23 & 0xF0) << 44);
    planes[j] = lanes * 0x1111u;
  }
  return planes;
}

void store_block(const BlockPlanes& planes, std::uint8_t* bytes) {
  Word low = 0, high = 0;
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

BlockKeyPlanes round_keys(const std::uint8_t* key) { return expand_key(key); }

KeyPlanes in_every_block(const BlockKeyPlanes& keys, Direction direction) {
  const bool deciphering = direction == Direction::Decipher;
  KeyPlanes planes;
  for (std::size_t r = 0; r <= kRounds; ++r) {
    with_turn((deciphering ? 3 : 1) * r, [&](auto turn) {
      // Row i takes the byte of column c - turn * i.
      constexpr int n = 4 - decltype(turn)::value;
      const BlockPlanes& key = keys[deciphering ? kRounds - r : r];
      for (std::size_t j = 0; j < 8; ++j) planes[r][j] = shift_rows<n>(in_four_blocks(key[j]));
    });
  }
  return planes;
}

void encrypt(const KeyPlanes& keys, Planes& s) { encrypt_planes(ReadyKeys<Plane>{keys}, s); }
void decrypt(const KeyPlanes& keys, Planes& s) { decrypt_planes<Plane>(keys, s); }
// One block is worth whole rounds in registers.
__attribute__((flatten)) void encrypt(const BlockKeyPlanes& keys, BlockPlanes& s) {
  encrypt_planes(ReadyKeys<BlockPlane>{keys}, s);
}

__attribute__((flatten)) void encrypt_expanding(const std::uint8_t* key, BlockKeyPlanes& keys, BlockPlanes& s) {
  encrypt_planes(ExpandingKeys(key, keys), s);
}
__attribute__((flatten)) void decrypt(const BlockKeyPlanes& keys, BlockPlanes& s) {
  decrypt_planes<BlockPlane>(LastFirst{keys}, s);
}

}  // namespace keyaccess::aes::bitsliced
