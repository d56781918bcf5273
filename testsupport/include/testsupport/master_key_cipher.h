// What a simulated master key makes of plain bytes under a custom key (k1, k2), and back: its
// DES key is k1 then k2, each most significant byte first. Whole 8-byte halves are
// transformed; a rest is kept as it is.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "keysim/des_block.h"

namespace testsupport {

constexpr std::array<std::uint8_t, 8> custom_key_bytes(std::uint32_t k1, std::uint32_t k2) {
  std::array<std::uint8_t, 8> key{};
  for (int i = 0; i < 4; ++i) {
    key[i] = static_cast<std::uint8_t>(k1 >> (24 - 8 * i));
    key[4 + i] = static_cast<std::uint8_t>(k2 >> (24 - 8 * i));
  }
  return key;
}

namespace detail {

template <class Transform>
std::vector<std::uint8_t> each_half(std::span<const std::uint8_t> in, std::uint32_t k1, std::uint32_t k2,
                                    Transform transform) {
  const auto key = custom_key_bytes(k1, k2);
  std::vector<std::uint8_t> out(in.begin(), in.end());
  for (std::size_t h = 0; h + 8 <= out.size(); h += 8) {
    const auto half = transform(key, std::span<const std::uint8_t, 8>(&out[h], 8));
    std::copy(half.begin(), half.end(), out.begin() + static_cast<std::ptrdiff_t>(h));
  }
  return out;
}

}  // namespace detail

inline std::vector<std::uint8_t> master_key_encipher(std::span<const std::uint8_t> plain, std::uint32_t k1,
                                                     std::uint32_t k2) {
  return detail::each_half(plain, k1, k2, keysim::des_encrypt_block);
}

inline std::vector<std::uint8_t> master_key_decipher(std::span<const std::uint8_t> enciphered,
                                                     std::uint32_t k1, std::uint32_t k2) {
  return detail::each_half(enciphered, k1, k2, keysim::des_decrypt_block);
}

// A filler code's operation byte: operation 0xC with both register fields alike.
inline bool is_filler_code(std::uint8_t operation) {
  return (operation & 0x0F) == 0x0C && (operation >> 6) == ((operation >> 4) & 3);
}

}  // namespace testsupport
