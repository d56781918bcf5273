// The steps of a round that the groups of eight blocks and the block alone share, on bit
// planes of any type with logical operators, held in a std::array. How they are laid out
// is the Layout's: Layout::up<n>(x) gives row r of every true column the byte of row r + n
// (mod 4), Layout::times_x(planes) multiplies every byte by x.
#pragma once
#include <array>
#include <cstddef>

#include "aes/sbox_circuit.h"

namespace keyaccess::aes::bitsliced {

template <class P>
using PlanesOf = std::array<P, 8>;

template <class Planes>
void add_round_key(Planes& s, const Planes& key) {
#pragma GCC unroll 8
  for (std::size_t j = 0; j < s.size(); ++j) s[j] ^= key[j];
}

// Multiplication by x in every byte of eight planes, one a bit.
template <class P>
PlanesOf<P> times_x(const PlanesOf<P>& t) {
  return {t[7], t[0] ^ t[7], t[1], t[2] ^ t[7], t[3] ^ t[7], t[4], t[5], t[6]};
}

// Row r: 2 a_r ^ 3 a_(r+1) ^ a_(r+2) ^ a_(r+3) = 2 (a_r ^ a_(r+1)) ^ a_(r+1) ^ a_(r+2) ^ a_(r+3),
// and a_(r+2) ^ a_(r+3) is the first sum two rows on.
template <class Layout, class Planes>
void mix_columns(Planes& s) {
  Planes sum, rest;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < s.size(); ++j) {
    const auto up1 = Layout::template up<1>(s[j]);
    sum[j] = s[j] ^ up1;
    rest[j] = up1 ^ Layout::template up<2>(sum[j]);
  }
  const Planes doubled = Layout::times_x(sum);
#pragma GCC unroll 8
  for (std::size_t j = 0; j < s.size(); ++j) s[j] = doubled[j] ^ rest[j];
}

// The inverse is the forward mix after a_r ^= 4 (a_r ^ a_(r+2)).
template <class Layout, class Planes>
void inv_mix_columns(Planes& s) {
  Planes pairs;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < s.size(); ++j) pairs[j] = s[j] ^ Layout::template up<2>(s[j]);
  add_round_key(s, Layout::times_x(Layout::times_x(pairs)));
  mix_columns<Layout>(s);
}

template <class P>
void inv_sub_bytes(PlanesOf<P>& s) {
  inv_sbox_circuit(s);
}

}  // namespace keyaccess::aes::bitsliced
