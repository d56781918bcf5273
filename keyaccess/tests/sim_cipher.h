// What the simulated master key makes of plain bytes under a key, so that the tests of
// the deciphering exports can prepare enciphered data and key files directly.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "keysim/des_block.h"

namespace keyaccess {

inline constexpr std::array<std::uint8_t, 8> kSimKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
inline constexpr const char* kSimKeyH1 = "11223344";
inline constexpr const char* kSimKeyH2 = "55667788";

// Whole 8-byte pieces of plain enciphered under kSimKey; a rest is kept as it is.
inline std::string sim_encipher(const std::string& plain) {
  std::string out = plain;
  for (std::size_t at = 0; at + 8 <= out.size(); at += 8) {
    std::array<std::uint8_t, 8> piece;
    for (std::size_t i = 0; i < 8; ++i) piece[i] = std::uint8_t(out[at + i]);
    const auto enciphered = keysim::des_encrypt_block(kSimKey, piece);
    for (std::size_t i = 0; i < 8; ++i) out[at + i] = char(enciphered[i]);
  }
  return out;
}

}  // namespace keyaccess
