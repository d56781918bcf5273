// host_9q loaded from a file, as its users load it, with its exports bound.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "testsupport/loaded_library.h"
#include "testsupport/master_key_cipher.h"

namespace testsupport {

struct Host9q {
  explicit Host9q(const std::string& file = HOST_9Q_FILE) : library(file) {}

  LoadedLibrary library;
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
  return master_key_decipher(enciphered, static_cast<std::uint32_t>(k1), static_cast<std::uint32_t>(k2));
}

}  // namespace testsupport
