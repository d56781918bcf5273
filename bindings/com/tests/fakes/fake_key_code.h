#pragma once
#include <cstdint>
#include <string_view>

namespace belmar_2::fakes {

// Hexadecimal digits in either case; other characters count 0; wraps at 32 bits.
std::uint32_t fake_hex_to_long(std::string_view text);

}  // namespace belmar_2::fakes
