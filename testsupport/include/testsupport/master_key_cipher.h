// What a simulated master key enciphers under a custom key (k1, k2), and reading it back:
// its DES key is k1 then k2, each most significant byte first.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "keysim/des_block.h"

namespace testsupport {

inline std::array<std::uint8_t, 8> custom_key_bytes(std::uint32_t k1, std::uint32_t k2) {
  std::array<std::uint8_t, 8> key{};
  for (int i = 0; i < 4; ++i) {
    key[i] = static_cast<std::uint8_t>(k1 >> (24 - 8 * i));
    key[4 + i] = static_cast<std::uint8_t>(k2 >> (24 - 8 * i));
  }
  return key;
}

// Whole 8-byte halves deciphered; a rest is kept as it is.
inline std::vector<std::uint8_t> master_key_decipher(std::span<const std::uint8_t> enciphered,
                                                     std::uint32_t k1, std::uint32_t k2) {
  const auto key = custom_key_bytes(k1, k2);
  std::vector<std::uint8_t> plain(enciphered.begin(), enciphered.end());
  for (std::size_t h = 0; h + 8 <= plain.size(); h += 8) {
    const auto half = keysim::des_decrypt_block(key, std::span<const std::uint8_t, 8>(&plain[h], 8));
    std::copy(half.begin(), half.end(), plain.begin() + static_cast<std::ptrdiff_t>(h));
  }
  return plain;
}

// What a simulated master key enciphers under (k1, k2): whole 8-byte halves; a rest is kept.
inline std::vector<std::uint8_t> master_key_encipher(std::span<const std::uint8_t> plain, std::uint32_t k1,
                                                     std::uint32_t k2) {
  const auto key = custom_key_bytes(k1, k2);
  std::vector<std::uint8_t> enciphered(plain.begin(), plain.end());
  for (std::size_t h = 0; h + 8 <= enciphered.size(); h += 8) {
    const auto half = keysim::des_encrypt_block(key, std::span<const std::uint8_t, 8>(&enciphered[h], 8));
    std::copy(half.begin(), half.end(), enciphered.begin() + static_cast<std::ptrdiff_t>(h));
  }
  return enciphered;
}

// A filler code's operation byte: operation 0xC with both register fields alike.
inline bool is_filler_code(std::uint8_t operation) {
  return (operation & 0x0F) == 0x0C && (operation >> 6) == ((operation >> 4) & 3);
}

}  // namespace testsupport
