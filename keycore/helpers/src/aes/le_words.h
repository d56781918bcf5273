// 64-bit words in memory least significant byte first, whatever the processor's order.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace keyaccess::aes {

inline std::uint64_t load_le(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return std::endian::native == std::endian::little ? w : __builtin_bswap64(w);
}

inline void store_le(std::uint64_t w, std::uint8_t* p) {
  if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, sizeof w);
}

}  // namespace keyaccess::aes
