// The AES S-box and its inverse on bit planes, as Boolean circuits: a linear layer into a
// tower-field basis, the inversion in GF(2^8) there (34 AND gates, Boyar and Peralta's
// depth-16 middle), and a linear layer back. The inverse's linear layers take in the inverse
// affine map on each side, so that both circuits cost the same; each linear layer is a short
// XOR program of bounded depth found by a greedy search. Plane j holds bit j of every byte,
// so any word type computes as many bytes as it has bits, with neither branches nor lookups.
//
// The affine map's constant is left out of both: sbox_circuit gives S(x) ^ 0x63 and
// inv_sbox_circuit InvS(y ^ 0x63). A byte that is the same everywhere in the state passes
// ShiftRows and MixColumns unchanged, so the callers add 0x63 with the round keys, off the
// path from one S-box to the next.
#pragma once
#include <array>
#include <cstdint>

namespace keyaccess::aes {

inline constexpr std::uint8_t kSboxConstant = 0x63;

// The 22 signals of the tower-field basis that the inversion takes from the linear layer in.
template <class Word>
struct TowerBasis {
  Word t1, t2, t3, t4, t6, t8, t9, t10, t13, t14, t15, t16, t17, t19, t20, t22, t23, t24, t25, t26, t27, u7;
};

// The inversion in GF(2^8) on that basis, Boyar and Peralta's middle: the 18 products that
// the linear layer back takes, m46 to m63. Always inlined, so that its signals stay in
// registers as in one circuit.
template <class Word>
__attribute__((always_inline)) inline std::array<Word, 18> tower_inversion(const TowerBasis<Word>& b) {
  const Word m1 = b.t13 & b.t6, m2 = b.t23 & b.t8, m3 = b.t14 ^ m1, m4 = b.t19 & b.u7, m5 = m4 ^ m1;
  const Word m6 = b.t3 & b.t16, m7 = b.t22 & b.t9, m8 = b.t26 ^ m6, m9 = b.t20 & b.t17, m10 = m9 ^ m6;
  const Word m11 = b.t1 & b.t15, m12 = b.t4 & b.t27, m13 = m12 ^ m11, m14 = b.t2 & b.t10, m15 = m14 ^ m11;
  const Word m16 = m3 ^ m2, m17 = m5 ^ b.t24, m18 = m8 ^ m7, m19 = m10 ^ m15, m20 = m16 ^ m13;
  const Word m21 = m17 ^ m15, m22 = m18 ^ m13, m23 = m19 ^ b.t25, m24 = m22 ^ m23, m25 = m22 & m20;
  const Word m26 = m21 ^ m25, m27 = m20 ^ m21, m28 = m23 ^ m25, m29 = m28 & m27, m30 = m26 & m24;
  const Word m31 = m20 & m23, m32 = m27 & m31, m33 = m27 ^ m25, m34 = m21 & m22, m35 = m24 & m34;
  const Word m36 = m24 ^ m25, m37 = m21 ^ m29, m38 = m32 ^ m33, m39 = m23 ^ m30, m40 = m35 ^ m36;
  const Word m41 = m38 ^ m40, m42 = m37 ^ m39, m43 = m37 ^ m38, m44 = m39 ^ m40, m45 = m42 ^ m41;
  const Word m46 = m44 & b.t6, m47 = m40 & b.t8, m48 = m39 & b.u7, m49 = m43 & b.t16, m50 = m38 & b.t9;
  const Word m51 = m37 & b.t17, m52 = m42 & b.t15, m53 = m45 & b.t27, m54 = m41 & b.t10, m55 = m44 & b.t13;
  const Word m56 = m40 & b.t23, m57 = m39 & b.t19, m58 = m43 & b.t3, m59 = m38 & b.t22, m60 = m37 & b.t20;
  const Word m61 = m42 & b.t1, m62 = m45 & b.t4, m63 = m41 & b.t2;
  return {m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63};
}

// S(x) ^ 0x63.
template <class Word>
void sbox_circuit(std::array<Word, 8>& s) {
  const Word p0 = s[0], p1 = s[1], p2 = s[2], p3 = s[3], p4 = s[4];
  const Word p5 = s[5], p6 = s[6], p7 = s[7], t1 = p7 ^ p4, t2 = p7 ^ p2;
  const Word t3 = p7 ^ p1, t4 = p4 ^ p2, a1 = p3 ^ p1, t6 = t1 ^ a1, a2 = p6 ^ p5;
  const Word t8 = p0 ^ t6, t9 = p0 ^ a2, t10 = t6 ^ a2, a3 = p6 ^ p2, a4 = p5 ^ p2;
  const Word t13 = t3 ^ t4, t14 = t6 ^ a3, t15 = a1 ^ a3, t16 = a1 ^ a4, t17 = t9 ^ t16;
  const Word a5 = p4 ^ p0, t19 = a2 ^ a5, t20 = t1 ^ t19, a6 = p1 ^ p0, t22 = a2 ^ a6;
  const Word t23 = t2 ^ t22, t24 = t2 ^ t10, t25 = t20 ^ t17, t26 = t3 ^ t16, t27 = t1 ^ a4;
  const Word u7 = p0;
  const auto [m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63] =
      tower_inversion<Word>({t1, t2, t3, t4, t6, t8, t9, t10, t13, t14, t15, t16, t17, t19, t20, t22, t23, t24, t25,
                             t26, t27, u7});
  const Word b1 = m61 ^ m62, b2 = m50 ^ b1, b3 = m55 ^ m56, b4 = m54 ^ m58, b5 = m46 ^ m49;
  const Word b6 = m47 ^ b3, b7 = m53 ^ b2, b8 = m48 ^ m51, b9 = m48 ^ m60, b10 = m46 ^ m52;
  const Word b11 = b4 ^ b9, b12 = b2 ^ b6, b13 = m59 ^ b4, b14 = m63 ^ b10, b15 = m56 ^ m57;
  const Word b16 = m59 ^ b8, b17 = m49 ^ m52, b18 = b5 ^ b15, b19 = m53 ^ b1, b20 = b3 ^ b17;
  const Word b21 = m58 ^ b1, b22 = b11 ^ b14, b23 = b10 ^ b19, b24 = b5 ^ b21, b25 = b11 ^ b18;
  const Word b26 = m51 ^ b13;
  s[6] = b6 ^ b23;
  s[3] = b8 ^ b12;
  s[2] = b7 ^ b25;
  s[5] = m61 ^ b22;
  s[7] = b7 ^ b20;
  s[0] = b16 ^ b24;
  s[4] = b5 ^ b12;
  s[1] = b7 ^ b26;
}

// InvS(y ^ 0x63).
template <class Word>
void inv_sbox_circuit(std::array<Word, 8>& s) {
  const Word p0 = s[0], p1 = s[1], p2 = s[2], p3 = s[3], p4 = s[4];
  const Word p5 = s[5], p6 = s[6], p7 = s[7], t23 = p4 ^ p7, t8 = p6 ^ t23;
  const Word t22 = p4 ^ p6, t1 = p3 ^ p4, t9 = p0 ^ t1, t3 = p1 ^ t9, t20 = t22 ^ t3;
  const Word t4 = p3 ^ t8, t13 = t3 ^ t4, t2 = p4 ^ t8, t10 = t8 ^ t9, t24 = p0 ^ p3;
  const Word t25 = p5 ^ t1, a1 = p0 ^ p5, t26 = t22 ^ a1, t16 = t3 ^ t26, t17 = p1 ^ t26;
  const Word t19 = p5 ^ t17, a2 = p2 ^ p7, u7 = p5 ^ a2, t6 = t8 ^ u7, t15 = t17 ^ u7;
  const Word a3 = p1 ^ p2, t14 = t10 ^ a3, t27 = t1 ^ a3;
  const auto [m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63] =
      tower_inversion<Word>({t1, t2, t3, t4, t6, t8, t9, t10, t13, t14, t15, t16, t17, t19, t20, t22, t23, t24, t25,
                             t26, t27, u7});
  const Word b1 = m52 ^ m61, b2 = m58 ^ b1, b3 = m59 ^ b2, b4 = m54 ^ m62, b5 = m48 ^ m56;
  const Word b6 = m47 ^ m50, b7 = b3 ^ b4, b8 = m57 ^ m63, b9 = m50 ^ m53, b10 = m49 ^ b6;
  const Word b11 = m46 ^ m51, b12 = m60 ^ b5, b13 = b10 ^ b12, b14 = b3 ^ b9, b15 = m54 ^ m55;
  const Word b16 = b5 ^ b11, b17 = b2 ^ b4, b18 = m49 ^ m62, b19 = m46 ^ m48, b20 = m49 ^ m51;
  const Word b21 = m59 ^ m63, b22 = m55 ^ m61, b23 = b6 ^ b11, b24 = b1 ^ b21;
  s[0] = b8 ^ b22;
  const Word b25 = b15 ^ b24, b26 = b8 ^ b16;
  s[6] = b13 ^ b25;
  const Word b27 = m57 ^ b13;
  s[7] = b7 ^ b20;
  s[3] = b14 ^ b26;
  s[1] = b14 ^ b18;
  s[4] = b7 ^ b19;
  s[2] = b7 ^ b23;
  s[5] = b17 ^ b27;
}

}  // namespace keyaccess::aes
