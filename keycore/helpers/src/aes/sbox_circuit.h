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
  const Word u7 = p0, m1 = t13 & t6, m2 = t23 & t8, m3 = t14 ^ m1, m4 = t19 & u7;
  const Word m5 = m4 ^ m1, m6 = t3 & t16, m7 = t22 & t9, m8 = t26 ^ m6, m9 = t20 & t17;
  const Word m10 = m9 ^ m6, m11 = t1 & t15, m12 = t4 & t27, m13 = m12 ^ m11, m14 = t2 & t10;
  const Word m15 = m14 ^ m11, m16 = m3 ^ m2, m17 = m5 ^ t24, m18 = m8 ^ m7, m19 = m10 ^ m15;
  const Word m20 = m16 ^ m13, m21 = m17 ^ m15, m22 = m18 ^ m13, m23 = m19 ^ t25, m24 = m22 ^ m23;
  const Word m25 = m22 & m20, m26 = m21 ^ m25, m27 = m20 ^ m21, m28 = m23 ^ m25, m29 = m28 & m27;
  const Word m30 = m26 & m24, m31 = m20 & m23, m32 = m27 & m31, m33 = m27 ^ m25, m34 = m21 & m22;
  const Word m35 = m24 & m34, m36 = m24 ^ m25, m37 = m21 ^ m29, m38 = m32 ^ m33, m39 = m23 ^ m30;
  const Word m40 = m35 ^ m36, m41 = m38 ^ m40, m42 = m37 ^ m39, m43 = m37 ^ m38, m44 = m39 ^ m40;
  const Word m45 = m42 ^ m41, m46 = m44 & t6, m47 = m40 & t8, m48 = m39 & u7, m49 = m43 & t16;
  const Word m50 = m38 & t9, m51 = m37 & t17, m52 = m42 & t15, m53 = m45 & t27, m54 = m41 & t10;
  const Word m55 = m44 & t13, m56 = m40 & t23, m57 = m39 & t19, m58 = m43 & t3, m59 = m38 & t22;
  const Word m60 = m37 & t20, m61 = m42 & t1, m62 = m45 & t4, m63 = m41 & t2, b1 = m61 ^ m62;
  const Word b2 = m50 ^ b1, b3 = m55 ^ m56, b4 = m54 ^ m58, b5 = m46 ^ m49, b6 = m47 ^ b3;
  const Word b7 = m53 ^ b2, b8 = m48 ^ m51, b9 = m48 ^ m60, b10 = m46 ^ m52, b11 = b4 ^ b9;
  const Word b12 = b2 ^ b6, b13 = m59 ^ b4, b14 = m63 ^ b10, b15 = m56 ^ m57, b16 = m59 ^ b8;
  const Word b17 = m49 ^ m52, b18 = b5 ^ b15, b19 = m53 ^ b1, b20 = b3 ^ b17, b21 = m58 ^ b1;
  const Word b22 = b11 ^ b14, b23 = b10 ^ b19, b24 = b5 ^ b21, b25 = b11 ^ b18, b26 = m51 ^ b13;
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
  const Word a3 = p1 ^ p2, t14 = t10 ^ a3, t27 = t1 ^ a3, m1 = t13 & t6, m2 = t23 & t8;
  const Word m3 = t14 ^ m1, m4 = t19 & u7, m5 = m4 ^ m1, m6 = t3 & t16, m7 = t22 & t9;
  const Word m8 = t26 ^ m6, m9 = t20 & t17, m10 = m9 ^ m6, m11 = t1 & t15, m12 = t4 & t27;
  const Word m13 = m12 ^ m11, m14 = t2 & t10, m15 = m14 ^ m11, m16 = m3 ^ m2, m17 = m5 ^ t24;
  const Word m18 = m8 ^ m7, m19 = m10 ^ m15, m20 = m16 ^ m13, m21 = m17 ^ m15, m22 = m18 ^ m13;
  const Word m23 = m19 ^ t25, m24 = m22 ^ m23, m25 = m22 & m20, m26 = m21 ^ m25, m27 = m20 ^ m21;
  const Word m28 = m23 ^ m25, m29 = m28 & m27, m30 = m26 & m24, m31 = m20 & m23, m32 = m27 & m31;
  const Word m33 = m27 ^ m25, m34 = m21 & m22, m35 = m24 & m34, m36 = m24 ^ m25, m37 = m21 ^ m29;
  const Word m38 = m32 ^ m33, m39 = m23 ^ m30, m40 = m35 ^ m36, m41 = m38 ^ m40, m42 = m37 ^ m39;
  const Word m43 = m37 ^ m38, m44 = m39 ^ m40, m45 = m42 ^ m41, m46 = m44 & t6, m47 = m40 & t8;
  const Word m48 = m39 & u7, m49 = m43 & t16, m50 = m38 & t9, m51 = m37 & t17, m52 = m42 & t15;
  const Word m53 = m45 & t27, m54 = m41 & t10, m55 = m44 & t13, m56 = m40 & t23, m57 = m39 & t19;
  const Word m58 = m43 & t3, m59 = m38 & t22, m60 = m37 & t20, m61 = m42 & t1, m62 = m45 & t4;
  const Word m63 = m41 & t2, b1 = m52 ^ m61, b2 = m58 ^ b1, b3 = m59 ^ b2, b4 = m54 ^ m62;
  const Word b5 = m48 ^ m56, b6 = m47 ^ m50, b7 = b3 ^ b4, b8 = m57 ^ m63, b9 = m50 ^ m53;
  const Word b10 = m49 ^ b6, b11 = m46 ^ m51, b12 = m60 ^ b5, b13 = b10 ^ b12, b14 = b3 ^ b9;
  const Word b15 = m54 ^ m55, b16 = b5 ^ b11, b17 = b2 ^ b4, b18 = m49 ^ m62, b19 = m46 ^ m48;
  const Word b20 = m49 ^ m51, b21 = m59 ^ m63, b22 = m55 ^ m61, b23 = b6 ^ b11, b24 = b1 ^ b21;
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
