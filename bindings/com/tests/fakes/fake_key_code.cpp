/*
 * Reads a hexadecimal string by shifting in four bits per character, so "1g" gives 0x10 and a
 * ninth character pushes the first one out.
 */
#include "fake_key_code.h"

namespace belmar_2::fakes {

std::uint32_t fake_hex_to_long(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace belmar_2::fakes
