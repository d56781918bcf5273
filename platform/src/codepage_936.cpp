/*
 * Converts between code page 936 bytes and UTF-16 units through one table, kTwoByte, which has a
 * row per lead byte from 0x81 and a column per trail byte. decode indexes it directly; encode uses
 * the reverse array that Encoding fills from it. In the table and in the array 0 stands for no
 * character, and the single bytes 0x80 and 0xFF are handled apart.
 */
#include "codepage_936.h"

#include <array>
#include <iterator>

namespace platform::codepage_936 {
namespace {

constexpr char16_t kEuro = 0x20AC;  // byte 0x80
constexpr char16_t kByteFF = 0xF8F5;
constexpr std::size_t kTrailBytes = 190;  // 0x40-0x7E and 0x80-0xFE

constexpr std::uint16_t kTwoByte[] = {
#include "codepage_936_table.inc"
};
static_assert(std::size(kTwoByte) == (0xFE - 0x81 + 1) * kTrailBytes);

// Position of a trail byte in a row of kTwoByte; kTrailBytes when it is none.
constexpr std::size_t trail_index(unsigned char c) {
  if (c >= 0x40 && c <= 0x7E) return c - 0x40u;
  if (c >= 0x80 && c <= 0xFE) return c - 0x41u;
  return kTrailBytes;
}

// Inverse of the index that decode computes: 253 is row 1, column 63, hence lead 0x82 and trail
// 0x80, as the columns step over 0x7F.
constexpr std::uint16_t two_byte_code(std::size_t index) {
  const auto lead = static_cast<unsigned>(0x81 + index / kTrailBytes);
  const auto column = static_cast<unsigned>(index % kTrailBytes);
  return static_cast<std::uint16_t>(lead << 8 | (column < 0x3F ? 0x40 + column : 0x41 + column));
}

// The bytes of every UTF-16 unit (0 for none), made once from the table.
struct Encoding {
  std::array<std::uint16_t, 0x10000> bytes{};
  Encoding() {
    for (std::size_t i = 0; i < std::size(kTwoByte); ++i)
      if (kTwoByte[i] != 0) bytes[kTwoByte[i]] = two_byte_code(i);
    bytes[kEuro] = 0x80;
    bytes[kByteFF] = 0xFF;
  }
};

}  // namespace

Character decode(const unsigned char* at, std::size_t left) {
  const unsigned char c = at[0];
  if (c < 0x80) return {c, 1};
  if (c == 0x80) return {kEuro, 1};
  if (c == 0xFF) return {kByteFF, 1};
  if (left < 2) return {0, 0};
  const std::size_t trail = trail_index(at[1]);
  if (trail == kTrailBytes) return {0, 0};
  const char16_t unit = kTwoByte[(c - 0x81u) * kTrailBytes + trail];
  return {unit, unit != 0 ? std::size_t{2} : 0};
}

std::optional<std::uint16_t> encode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint16_t>(c);
  if (c > 0xFFFF) return std::nullopt;
  // Built by the first call that gets here; ASCII never needs it.
  static const Encoding encoding;
  const std::uint16_t bytes = encoding.bytes[c];
  if (bytes == 0) return std::nullopt;
  return bytes;
}

}  // namespace platform::codepage_936
