// The key under which the tests of the deciphering exports prepare enciphered data and key
// files, and what a simulated master key makes of plain bytes under it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "testsupport/master_key_cipher.h"

namespace testsupport {

inline constexpr std::uint32_t kSimCode1 = 0x11223344;
inline constexpr std::uint32_t kSimCode2 = 0x55667788;
inline constexpr std::array<std::uint8_t, 8> kSimKey = custom_key_bytes(kSimCode1, kSimCode2);
inline constexpr const char* kSimKeyH1 = "11223344";
inline constexpr const char* kSimKeyH2 = "55667788";

// Whole 8-byte pieces of plain enciphered under kSimKey; a rest is kept as it is.
inline std::string sim_encipher(const std::string& plain) {
  const auto bytes = master_key_encipher(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), kSimCode1,
      kSimCode2);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
