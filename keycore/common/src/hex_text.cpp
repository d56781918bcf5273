/*
 * Converts between bytes and hexadecimal text, with hex_to_bytes passing each two-character piece
 * through hex_to_long, so malformed characters become zero digits and no call reports an error.
 */
#include "keycore/hex/hex_text.h"

#include "platform/hex_digit.h"

namespace keyaccess::hex {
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
    weight *= 16;
  }
  return value;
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
    // At an odd end substr yields a single character: "abc" stores 0xAB and then 0x0C, and 0x0C is
    // returned.
    last = hex_to_long(text.substr(i, 2));
    out[i / 2] = static_cast<std::uint8_t>(last);
  }
  return last;
}

}  // namespace keyaccess::hex
