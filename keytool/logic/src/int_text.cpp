/*
 * Parses integers from text in one routine, ConvertInt, on which StrToInt builds an optional and
 * StrToIntDef a fallback value. IsDecimalDigits stands apart: it takes no sign, space or prefix
 * and sets no limit on length.
 */
#include "keytool/int_text.h"

#include "platform/hex_digit.h"

namespace keytool {

// Returns 0 on success, otherwise the 1-based position where parsing stopped, so "12x" gives 3 and
// "" gives 1. value is written only on success.
std::size_t ConvertInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return i + 1;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = platform::hex_digit(text[i]);
    if (digit < 0 || (!hex && digit > 9)) return i + 1;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // Testing after each digit keeps magnitude far below 64-bit overflow. "-2147483648" passes,
    // while "2147483648" is refused at position 10.
    if (hex ? magnitude > 0xFFFFFFFFull : magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return i + 1;
  }
  if (hex) {
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Hex may fill all 32 bits, so "$FFFFFFFF" and "-$1" both give -1.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  } else {
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
  }
  return 0;
}

std::optional<std::int32_t> StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (ConvertInt(text, value) != 0) return std::nullopt;
  return value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t def) {
  return StrToInt(text).value_or(def);
}

bool IsDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace keytool
