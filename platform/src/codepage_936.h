// Code page 936 as the system has it: GBK, with 0x80 the euro sign, 0xFF U+F8F5, and the
// user-defined areas and the codes that GBK leaves unassigned in the private-use area. Every
// character it defines converts both ways.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::codepage_936 {

// The character that starts at `at` (`left` bytes, at least one) and how many bytes it
// takes; length 0 when they start none (a lead byte without a trail byte after it).
struct Character {
  char16_t unit;
  std::size_t length;
};
Character decode(const unsigned char* at, std::size_t left);

// The bytes of character c, one byte when below 0x100; none when the code page lacks it.
std::optional<std::uint16_t> encode(char32_t c);

}  // namespace platform::codepage_936
