// The steps of a round that the groups of eight blocks and the block alone share, on eight
// bit planes of any type with logical operators. Only how rows move within a plane differs:
// Rows::up<n>(x) gives row r of every true column the byte of row r + n (mod 4).
#pragma once
#include <array>
#include <cstddef>

#include "aes/sbox_circuit.h"

namespace keyaccess::aes::bitsliced {

template <class P>
using PlanesOf = std::array<P, 8>;

template <class P>
void add_round_key(PlanesOf<P>& s, const PlanesOf<P>& key) {
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) s[j] ^= key[j];
}

// Multiplication by x in every byte.
template <class P>
PlanesOf<P> times_x(const PlanesOf<P>& t) {
  return {t[7], t[0] ^ t[7], t[1], t[2] ^ t[7], t[3] ^ t[7], t[4], t[5], t[6]};
}

// Row r: 2 a_r ^ 3 a_(r+1) ^ a_(r+2) ^ a_(r+3) = 2 (a_r ^ a_(r+1)) ^ a_(r+1) ^ a_(r+2) ^ a_(r+3),
// and a_(r+2) ^ a_(r+3) is the first sum two rows on.
template <class Rows, class P>
void mix_columns(PlanesOf<P>& s) {
  PlanesOf<P> sum, rest;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) {
    const P up1 = Rows::template up<1>(s[j]);
    sum[j] = s[j] ^ up1;
    rest[j] = up1 ^ Rows::template up<2>(sum[j]);
  }
  const PlanesOf<P> doubled = times_x(sum);
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) s[j] = doubled[j] ^ rest[j];
}

// The inverse is the forward mix after a_r ^= 4 (a_r ^ a_(r+2)).
template <class Rows, class P>
void inv_mix_columns(PlanesOf<P>& s) {
  PlanesOf<P> pairs;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < 8; ++j) pairs[j] = s[j] ^ Rows::template up<2>(s[j]);
  add_round_key(s, times_x(times_x(pairs)));
  mix_columns<Rows>(s);
}

template <class P>
void inv_sub_bytes(PlanesOf<P>& s) {
  inv_sbox_circuit(s);
}

}  // namespace keyaccess::aes::bitsliced
