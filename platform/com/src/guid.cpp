/*
 * Writes identifiers in braced registry form and parses them back. Parsing checks length and
 * punctuation first, which lets the digit reader index the text without bounds checks, and yields
 * nothing on the first bad digit.
 */
#include "com/guid.h"

#include <cstdio>

#include "platform/hex_digit.h"

namespace com {
namespace {

// Reads `digits` hexadecimal digits at text[pos]; false when one is not a digit.
bool read_hex(std::string_view text, std::size_t pos, int digits, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = platform::hex_digit(text[pos + i]);
    if (d < 0) return false;
    // Eight digits, the most asked for, fill the 32 bits exactly.
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  return true;
}

}  // namespace

std::string to_string(REFGUID g) {
  // 38 characters and the terminating NUL.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::optional<GUID> guid_from_string(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-') {
    return std::nullopt;
  }
  GUID g{};
  std::uint32_t v = 0;
  if (!read_hex(text, 1, 8, v)) return std::nullopt;
  g.Data1 = v;
  if (!read_hex(text, 10, 4, v)) return std::nullopt;
  g.Data2 = static_cast<std::uint16_t>(v);
  if (!read_hex(text, 15, 4, v)) return std::nullopt;
  g.Data3 = static_cast<std::uint16_t>(v);
  // Offsets of the digit pairs for Data4. The step from 22 to 25 passes over the hyphen at 24, so
  // the first two bytes form the fourth group and the other six the last.
  static constexpr std::size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!read_hex(text, kBytePositions[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<std::uint8_t>(v);
  }
  return g;
}

}  // namespace com
