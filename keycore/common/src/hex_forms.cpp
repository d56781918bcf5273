/*
 * Converts 32-bit values and byte strings to and from hexadecimal text. Both functions that read
 * text go through hex_to_long, so malformed characters become zero digits instead of errors. The
 * two pair functions use opposite byte orders: hex_pair_to_bytes writes 0x03221100 as 03 22 11 00,
 * while long_pair_to_hex reads that value from 00 11 22 03.
 */
#include "keycore/hex_forms.h"

#include <cstdio>

#include "platform/hex_digit.h"

namespace keyaccess {
namespace {

constexpr std::string_view kLowerDigits = "0123456789abcdef";

// Any other character counts 0 and still takes its place.
std::uint32_t digit_value(char c) {
  const int digit = platform::hex_digit(c);
  return digit < 0 ? 0 : static_cast<std::uint32_t>(digit);
}

}  // namespace

std::uint32_t hex_to_long(std::string_view text) {
  std::uint32_t value = 0;
  std::uint32_t weight = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    value += digit_value(*it) * weight;
    // After eight digits the weight reaches 16^8, which wraps to 0, so characters further left add
    // nothing.
    weight *= 16;
  }
  return value;
}

void hex_pair_to_bytes(const char* h1, const char* h2, std::uint8_t* out) {
  const std::uint32_t values[2] = {hex_to_long(h1 ? h1 : ""), hex_to_long(h2 ? h2 : "")};
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < 4; ++i) out[4 * half + i] = std::uint8_t(values[half] >> (24 - 8 * i));
}

void long_pair_to_hex(const std::uint8_t* bytes, char* text1, char* text2) {
  char* texts[2] = {text1, text2};
  for (int half = 0; half < 2; ++half) {
    const std::uint8_t* b = bytes + 4 * half;
    std::uint32_t value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                          std::uint32_t(b[3]) << 24;
    // Eight digits and the terminating zero are the longest result, hence 9.
    std::snprintf(texts[half], 9, "%x", value);
  }
}

void bytes_to_hex(std::span<const std::uint8_t> bytes, char* out) {
  for (const std::uint8_t b : bytes) {
    *out++ = kLowerDigits[b >> 4];
    *out++ = kLowerDigits[b & 0x0F];
  }
  *out = '\0';
}

std::uint32_t hex_to_bytes(std::string_view text, std::uint8_t* out) {
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    last = hex_to_long(text.substr(i, 2));
    out[i / 2] = static_cast<std::uint8_t>(last);
  }
  return last;
}

}  // namespace keyaccess
