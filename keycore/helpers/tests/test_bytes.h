// Byte-vector helpers for the tests of this component.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keycore/hex_forms.h"

namespace keyaccess::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes from_hex(std::string_view hex) {
  // Rounded up so that an odd last digit has a byte to go to: three digits need two bytes.
  Bytes bytes((hex.size() + 1) / 2);
  keyaccess::hex_to_bytes(hex, bytes.data());
  return bytes;
}

inline std::string to_hex(const Bytes& bytes) {
  // The extra character is room for a terminator; pop_back drops it again, leaving exactly two
  // characters per byte.
  std::string text(2 * bytes.size() + 1, '\0');
  keyaccess::bytes_to_hex(bytes, text.data());
  text.pop_back();
  return text;
}

}  // namespace keyaccess::testing
