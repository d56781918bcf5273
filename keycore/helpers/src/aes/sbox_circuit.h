// The AES S-box and its inverse on bit planes, as Boolean circuits: a linear layer into a
// tower-field basis, the inversion in GF(2^8) there (34 AND gates, Boyar and Peralta's
// depth-16 middle), and a linear layer back. The inverse's linear layers take in the inverse
// affine map on each side, so that both circuits cost the same; each linear layer is a short
// XOR program found by a greedy search, and the constants of the affine maps sit on as few
// gates as possible (NOT). Plane j holds bit j of every byte, so any word type computes as
// many bytes as it has bits, with neither branches nor lookups.
#pragma once
#include <array>

namespace keyaccess::aes {

template <class Word>
void sbox_circuit(std::array<Word, 8>& s) {
  const Word p0 = s[0], p1 = s[1], p2 = s[2], p3 = s[3], p4 = s[4];
  const Word p5 = s[5], p6 = s[6], p7 = s[7], t3 = p1 ^ p7, t1 = p4 ^ p7;
  const Word t4 = p2 ^ p4, t13 = t3 ^ t4, t2 = p2 ^ p7, a1 = p3 ^ t13, t6 = p2 ^ a1;
  const Word t8 = p0 ^ t6, t14 = p6 ^ a1, t15 = t1 ^ t14, t17 = p0 ^ t15, a2 = p5 ^ p6;
  const Word t16 = t15 ^ a2, t9 = p0 ^ a2, t19 = p4 ^ t9, t23 = t13 ^ t19, t22 = p1 ^ t9;
  const Word t26 = t3 ^ t16, t20 = p7 ^ t9, t27 = t6 ^ t16, t10 = t6 ^ a2, t24 = t2 ^ t10;
  const Word t25 = p1 ^ t26, u7 = p0, m1 = t13 & t6, m2 = t23 & t8, m3 = t14 ^ m1;
  const Word m4 = t19 & u7, m5 = m4 ^ m1, m6 = t3 & t16, m7 = t22 & t9, m8 = t26 ^ m6;
  const Word m9 = t20 & t17, m10 = m9 ^ m6, m11 = t1 & t15, m12 = t4 & t27, m13 = m12 ^ m11;
  const Word m14 = t2 & t10, m15 = m14 ^ m11, m16 = m3 ^ m2, m17 = m5 ^ t24, m18 = m8 ^ m7;
  const Word m19 = m10 ^ m15, m20 = m16 ^ m13, m21 = m17 ^ m15, m22 = m18 ^ m13, m23 = m19 ^ t25;
  const Word m24 = m22 ^ m23, m25 = m22 & m20, m26 = m21 ^ m25, m27 = m20 ^ m21, m28 = m23 ^ m25;
  const Word m29 = m28 & m27, m30 = m26 & m24, m31 = m20 & m23, m32 = m27 & m31, m33 = m27 ^ m25;
  const Word m34 = m21 & m22, m35 = m24 & m34, m36 = m24 ^ m25, m37 = m21 ^ m29, m38 = m32 ^ m33;
  const Word m39 = m23 ^ m30, m40 = m35 ^ m36, m41 = m38 ^ m40, m42 = m37 ^ m39, m43 = m37 ^ m38;
  const Word m44 = m39 ^ m40, m45 = m42 ^ m41, m46 = m44 & t6, m47 = m40 & t8, m48 = m39 & u7;
  const Word m49 = m43 & t16, m50 = m38 & t9, m51 = m37 & t17, m52 = m42 & t15, m53 = m45 & t27;
  const Word m54 = m41 & t10, m55 = m44 & t13, m56 = m40 & t23, m57 = m39 & t19, m58 = m43 & t3;
  const Word m59 = m38 & t22, m60 = m37 & t20, m61 = m42 & t1, m62 = m45 & t4, m63 = m41 & t2;
  const Word b1 = m61 ^ m62, b2 = m56 ^ b1, b3 = m55 ^ b2, b4 = m49 ^ m50, b5 = m46 ^ m48;
  const Word b6 = m58 ^ b5, b7 = m47 ^ b3, b8 = m53 ^ b4, b9 = ~(m59 ^ b1), b10 = m50 ^ m51;
  const Word b11 = m54 ^ b6, b12 = m46 ^ b7, b13 = m60 ^ b11, b14 = m52 ^ b8, b15 = ~(m52 ^ m61);
  const Word b16 = m49 ^ b9, b17 = b9 ^ b10, b18 = ~(m52 ^ m53);
  s[4] = b4 ^ b12;
  const Word b19 = b2 ^ b13, b20 = m51 ^ b16, b21 = m54 ^ b17, b22 = m48 ^ b7, b23 = m53 ^ m58;
  const Word b24 = b8 ^ b19;
  s[2] = m57 ^ b24;
  s[7] = b3 ^ b14;
  const Word b25 = m63 ^ b15;
  s[5] = b13 ^ b25;
  s[0] = b6 ^ b20;
  s[1] = b21 ^ b23;
  s[6] = b12 ^ b18;
  s[3] = b10 ^ b22;
}

template <class Word>
void inv_sbox_circuit(std::array<Word, 8>& s) {
  const Word p0 = ~s[0], p1 = ~s[1], p2 = s[2], p3 = s[3], p4 = s[4];
  const Word p5 = ~s[5], p6 = ~s[6], p7 = s[7], t23 = p4 ^ p7, t8 = p6 ^ t23;
  const Word t22 = p4 ^ p6, t1 = p3 ^ p4, t9 = p0 ^ t1, t3 = p1 ^ t9, t20 = t22 ^ t3;
  const Word t19 = t1 ^ t20, t13 = t23 ^ t19, t17 = p5 ^ t19, t16 = t9 ^ t17, t26 = p1 ^ t17;
  const Word t4 = p3 ^ t8, t2 = p4 ^ t8, t10 = t8 ^ t9, t24 = p0 ^ p3, t25 = p5 ^ t1;
  const Word a1 = p2 ^ p7, t14 = t20 ^ a1, u7 = p5 ^ a1, t6 = t8 ^ u7, t15 = t1 ^ t14;
  const Word t27 = t16 ^ t6, m1 = t13 & t6, m2 = t23 & t8, m3 = t14 ^ m1, m4 = t19 & u7;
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
  const Word m60 = m37 & t20, m61 = m42 & t1, m62 = m45 & t4, m63 = m41 & t2, b1 = m52 ^ m61;
  const Word b2 = m59 ^ b1, b3 = m58 ^ m62, b4 = b2 ^ b3, b5 = m47 ^ m54, b6 = m49 ^ m50;
  const Word b7 = m48 ^ m56, b8 = b5 ^ b6, b9 = m57 ^ m63, b10 = m46 ^ m51, b11 = b7 ^ b8;
  const Word b12 = m50 ^ b10, b13 = m54 ^ b4, b14 = m60 ^ b11, b15 = b4 ^ b6, b16 = m63 ^ b2;
  const Word b17 = m57 ^ b1, b18 = m51 ^ b13, b19 = b2 ^ b9, b20 = b12 ^ b19, b21 = m53 ^ m58;
  const Word b22 = b5 ^ b12, b23 = b14 ^ b17, b24 = m46 ^ m48, b25 = b20 ^ b21;
  s[5] = b3 ^ b23;
  s[7] = m49 ^ b18;
  s[3] = b7 ^ b25;
  const Word b26 = m55 ^ b9;
  s[2] = b4 ^ b22;
  const Word b27 = m55 ^ b16;
  s[0] = m61 ^ b26;
  s[4] = b13 ^ b24;
  s[6] = b14 ^ b27;
  s[1] = m53 ^ b15;
}

}  // namespace keyaccess::aes
