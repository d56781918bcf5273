// Counts of shifts and rotations are taken modulo 8, so every count has a defined result.
#include "qorv_ex_common.h"

#include <bit>
#include <cstdint>

#include "platform/export.h"

namespace {

// Keeps the value modulo 256: -1 becomes 255 and 256 becomes 0.
std::uint8_t low_byte(int v) { return static_cast<std::uint8_t>(v); }
// The mask also maps negative counts into 0 to 7: -1 becomes 7, so rotating left by -1 equals
// rotating right by 1.
int count_of(int n) { return n & 7; }

}  // namespace

QORV_EXPORT void LongToByte(int v, unsigned char* b0, unsigned char* b1, unsigned char* b2, unsigned char* b3) {
  const auto u = static_cast<std::uint32_t>(v);
  unsigned char* outs[] = {b0, b1, b2, b3};
  for (int i = 0; i < 4; ++i) {
    // Null outputs are skipped, so a caller can ask for some bytes only. 0x12345678 puts 0x78 in
    // b0 and 0x12 in b3.
    if (outs[i]) *outs[i] = static_cast<unsigned char>(u >> (8 * i));
  }
}

QORV_EXPORT int ByteToLong(int b0, int b1, int b2, int b3) {
  // Widened to unsigned before shifting, so a b3 of 128 or more does not shift into a sign bit;
  // four 255s give -1.
  const std::uint32_t u = (std::uint32_t{low_byte(b3)} << 24) | (std::uint32_t{low_byte(b2)} << 16) |
                          (std::uint32_t{low_byte(b1)} << 8) | low_byte(b0);
  return static_cast<int>(u);
}

QORV_EXPORT int c_lmove(int v, int n) { return std::rotl(low_byte(v), count_of(n)); }
QORV_EXPORT int c_rmove(int v, int n) { return std::rotr(low_byte(v), count_of(n)); }

QORV_EXPORT int b_and(int a, int b) { return low_byte(a) & low_byte(b); }
QORV_EXPORT int b_or(int a, int b) { return low_byte(a) | low_byte(b); }
QORV_EXPORT int b_xor(int a, int b) { return low_byte(a) ^ low_byte(b); }

// The shift happens in int, so the outer low_byte drops what leaves the byte: 0x81 by 1 gives
// 0x02, where c_lmove gives 0x03.
QORV_EXPORT int lmove(int v, int n) { return low_byte(low_byte(v) << count_of(n)); }
QORV_EXPORT int rmove(int v, int n) { return low_byte(v) >> count_of(n); }

QORV_EXPORT int itos_2(int a, int b, char* out) {
  if (!out) return 0;
  // Exactly two bytes are written, with no terminating zero.
  out[0] = static_cast<char>(low_byte(a));
  out[1] = static_cast<char>(low_byte(b));
  return 0;
}

QORV_EXPORT int stoi_2(const char* text, unsigned char* o1, unsigned char* o2) {
  unsigned char first = 0;
  unsigned char second = 0;
  // text[1] is read only after a nonzero text[0], so it is at worst the terminator: "A" gives 65
  // and 0.
  if (text && text[0] != '\0') {
    first = static_cast<unsigned char>(text[0]);
    second = static_cast<unsigned char>(text[1]);
  }
  if (o1) *o1 = first;
  if (o2) *o2 = second;
  return 0;
}
