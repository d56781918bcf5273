#include "keycore/hex_forms.h"

#include "keycore/hex/hex_text.h"

#include <cstdio>
#include <cstring>

namespace keyaccess {

std::uint32_t hex_to_long(const char* text) { return hex::hex_to_long(text ? text : ""); }

void hex_pair_to_bytes(const char* h1, const char* h2, std::uint8_t* out) {
  const std::uint32_t values[2] = {hex_to_long(h1), hex_to_long(h2)};
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < 4; ++i) out[4 * half + i] = std::uint8_t(values[half] >> (24 - 8 * i));
}

void long_pair_to_hex(const std::uint8_t* bytes, char* text1, char* text2) {
  char* texts[2] = {text1, text2};
  for (int half = 0; half < 2; ++half) {
    const std::uint8_t* b = bytes + 4 * half;
    std::uint32_t value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                          std::uint32_t(b[3]) << 24;
    std::snprintf(texts[half], 9, "%x", value);
  }
}

}  // namespace keyaccess
