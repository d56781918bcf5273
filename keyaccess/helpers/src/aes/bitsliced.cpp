#include "aes/bitsliced.h"

#include <cstring>

namespace keyaccess::aes::bitsliced {
namespace {

using Word = std::uint64_t;

// Bit (8r + c) <-> bit (8c + r): the eight bytes become the eight bit columns.
Word transpose8x8(Word x) {
  Word t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x ^= t ^ (t << 28);
  return x;
}

Word load_le(const std::uint8_t* p) {
  Word w = 0;
  for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
  return w;
}

void store_le(Word w, std::uint8_t* p) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(w >> (8 * i));
}

// Polynomials of GF(2^8) in planes: element i is the coefficient of x^i.
using Poly = Planes;

// Folds the coefficients of x^8 .. x^14 back with x^8 = x^4 + x^3 + x + 1.
Poly reduce(std::array<Word, 15>& c) {
#pragma GCC unroll 7
  for (int k = 14; k >= 8; --k) {
    c[k - 4] ^= c[k];
    c[k - 5] ^= c[k];
    c[k - 7] ^= c[k];
    c[k - 8] ^= c[k];
  }
  Poly r;
  for (int i = 0; i < 8; ++i) r[i] = c[i];
  return r;
}

Poly multiply(const Poly& a, const Poly& b) {
  std::array<Word, 15> c{};
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i)
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) c[i + j] ^= a[i] & b[j];
  return reduce(c);
}

// Squaring is linear: sum a_i x^(2i) with x^8, x^10, x^12 and x^14 folded back.
Poly square(const Poly& a) {
  return {a[0] ^ a[4] ^ a[6], a[4] ^ a[6] ^ a[7], a[1] ^ a[5], a[4] ^ a[5] ^ a[6] ^ a[7],
          a[2] ^ a[4] ^ a[7], a[5] ^ a[6],        a[3] ^ a[5], a[6] ^ a[7]};
}

// a^254, the multiplicative inverse (0 stays 0).
Poly invert(const Poly& a) {
  const Poly a2 = square(a);
  const Poly a3 = multiply(a2, a);
  const Poly a12 = square(square(a3));
  const Poly a14 = multiply(a12, a2);
  Poly a240 = multiply(a12, a3);  // a^15, squared four times below
  for (int i = 0; i < 4; ++i) a240 = square(a240);
  return multiply(a240, a14);
}

constexpr Word kAllOnes = ~Word{0};

// b_i ^ b_(i+4) ^ b_(i+5) ^ b_(i+6) ^ b_(i+7) ^ bit i of 0x63.
Poly affine(const Poly& b) {
  Poly s;
  for (int i = 0; i < 8; ++i) {
    s[i] = b[i] ^ b[(i + 4) % 8] ^ b[(i + 5) % 8] ^ b[(i + 6) % 8] ^ b[(i + 7) % 8];
    if ((0x63 >> i) & 1) s[i] ^= kAllOnes;
  }
  return s;
}

// Its inverse: s_(i-1) ^ s_(i-3) ^ s_(i-6) ^ bit i of 0x05.
Poly inv_affine(const Poly& s) {
  Poly b;
  for (int i = 0; i < 8; ++i) {
    b[i] = s[(i + 7) % 8] ^ s[(i + 5) % 8] ^ s[(i + 2) % 8];
    if ((0x05 >> i) & 1) b[i] ^= kAllOnes;
  }
  return b;
}

// Multiplication by x in every byte.
Planes times_x(const Planes& t) {
  return {t[7], t[0] ^ t[7], t[1], t[2] ^ t[7], t[3] ^ t[7], t[4], t[5], t[6]};
}

// Row r of every column takes the byte of row r + n (mod 4) of the same column.
template <int n>
Word rows_up(Word x) {
  constexpr Word kNibble = 0x1111111111111111ull;
  constexpr Word kLow = kNibble * ((1u << (4 - n)) - 1);  // rows 0 .. 3 - n
  return ((x >> n) & kLow) | ((x << (4 - n)) & ~kLow);
}

// Rotates each 16-bit block lane towards bit 0 by n bits.
template <int n>
Word rotate_lanes(Word x) {
  constexpr Word kLane = 0x0001000100010001ull;
  constexpr Word kLow = kLane * ((1u << (16 - n)) - 1);
  return ((x >> n) & kLow) | ((x << (16 - n)) & ~kLow);
}

constexpr Word kRow0 = 0x1111111111111111ull;

// Row r of column c takes column c + shift(r): the column of every bit of row r moves by
// the row's shift, within its block.
template <int row1, int row2, int row3>
Word shift_plane(Word x) {
  return (x & kRow0) | rotate_lanes<row1>(x & (kRow0 << 1)) | rotate_lanes<row2>(x & (kRow0 << 2)) |
         rotate_lanes<row3>(x & (kRow0 << 3));
}

}  // namespace

Planes load(const std::uint8_t* bytes) {
  Planes planes{};
  for (std::size_t g = 0; g < 8; ++g) {
    const Word columns = transpose8x8(load_le(bytes + 8 * g));
    for (std::size_t j = 0; j < 8; ++j) planes[j] |= ((columns >> (8 * j)) & 0xFF) << (8 * g);
  }
  return planes;
}

void store(const Planes& planes, std::uint8_t* bytes) {
  for (std::size_t g = 0; g < 8; ++g) {
    Word columns = 0;
    for (std::size_t j = 0; j < 8; ++j) columns |= ((planes[j] >> (8 * g)) & 0xFF) << (8 * j);
    store_le(transpose8x8(columns), bytes + 8 * g);
  }
}

Planes load_repeated(const std::uint8_t* block) {
  std::uint8_t bytes[kBytes];
  for (std::size_t k = 0; k < kBlocks; ++k) std::memcpy(bytes + 16 * k, block, 16);
  return load(bytes);
}

void add(Planes& state, const Planes& key) {
  for (std::size_t j = 0; j < 8; ++j) state[j] ^= key[j];
}

void sub_bytes(Planes& state) { state = affine(invert(state)); }

void inv_sub_bytes(Planes& state) { state = invert(inv_affine(state)); }

// Columns move by 4 bits each: rows 1, 2, 3 rotate by one, two and three columns.
void shift_rows(Planes& state) {
  for (Word& plane : state) plane = shift_plane<4, 8, 12>(plane);
}

void inv_shift_rows(Planes& state) {
  for (Word& plane : state) plane = shift_plane<12, 8, 4>(plane);
}

// Row r: 2 a_r ^ 3 a_(r+1) ^ a_(r+2) ^ a_(r+3) = 2 (a_r ^ a_(r+1)) ^ a_(r+1) ^ a_(r+2) ^ a_(r+3).
void mix_columns(Planes& state) {
  Planes sum, rest;
  for (std::size_t j = 0; j < 8; ++j) {
    const Word up1 = rows_up<1>(state[j]);
    sum[j] = state[j] ^ up1;
    rest[j] = up1 ^ rows_up<2>(state[j]) ^ rows_up<3>(state[j]);
  }
  const Planes doubled = times_x(sum);
  for (std::size_t j = 0; j < 8; ++j) state[j] = doubled[j] ^ rest[j];
}

// The inverse is the forward mix after a_r ^= 4 (a_r ^ a_(r+2)).
void inv_mix_columns(Planes& state) {
  Planes pairs;
  for (std::size_t j = 0; j < 8; ++j) pairs[j] = state[j] ^ rows_up<2>(state[j]);
  const Planes quadrupled = times_x(times_x(pairs));
  add(state, quadrupled);
  mix_columns(state);
}

}  // namespace keyaccess::aes::bitsliced
