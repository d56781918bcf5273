// host_9q loaded from a file, as its users load it, with its exports bound.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "keysim/des_block.h"
#include "testsupport/loaded_library.h"

namespace host_9q_test {

struct Host9q {
  explicit Host9q(const std::string& file = HOST_9Q_FILE) : library(file) {}

  testsupport::LoadedLibrary library;
  int (*uGetIDVersion)(std::int32_t*, std::int32_t*) =
      library.symbol<int (*)(std::int32_t*, std::int32_t*)>("uGetIDVersion");
  int (*mycount)(const char*) = library.symbol<int (*)(const char*)>("mycount");
  int (*CheckExpress)(const char*, std::int32_t*) =
      library.symbol<int (*)(const char*, std::int32_t*)>("CheckExpress");
  int (*Enc_UseCode)(const char*, std::int32_t, std::int32_t, std::uint8_t*) =
      library.symbol<int (*)(const char*, std::int32_t, std::int32_t, std::uint8_t*)>("Enc_UseCode");
  int (*Enc_UseCodeEx)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::int32_t, std::int32_t*) =
      library.symbol<int (*)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::int32_t,
                             std::int32_t*)>("Enc_UseCodeEx");
  int (*get_errormessage)(const std::int32_t*, char*) =
      library.symbol<int (*)(const std::int32_t*, char*)>("get_errormessage");
};

// The custom key of the tests, and what the master key enciphers under it.
inline constexpr std::int32_t kCode1 = static_cast<std::int32_t>(0xA1B2C3D4);
inline constexpr std::int32_t kCode2 = 0x0F1E2D3C;

// Deciphers what a (simulated) master key enciphered under (k1, k2), half by half.
inline std::vector<std::uint8_t> decipher(std::span<const std::uint8_t> enciphered, std::int32_t k1 = kCode1,
                                          std::int32_t k2 = kCode2) {
  std::array<std::uint8_t, 8> key{};
  for (int i = 0; i < 4; ++i) {
    key[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(k1) >> (24 - 8 * i));
    key[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(k2) >> (24 - 8 * i));
  }
  std::vector<std::uint8_t> plain(enciphered.begin(), enciphered.end());
  for (std::size_t h = 0; h + 8 <= plain.size(); h += 8) {
    const auto half = keysim::des_decrypt_block(key, std::span<const std::uint8_t, 8>(&plain[h], 8));
    std::copy(half.begin(), half.end(), plain.begin() + static_cast<std::ptrdiff_t>(h));
  }
  return plain;
}

// A filler code: operation 0xC with both register fields alike.
inline bool is_filler(std::uint8_t operation) {
  return (operation & 0x0F) == 0x0C && (operation >> 6) == ((operation >> 4) & 3);
}

}  // namespace host_9q_test
