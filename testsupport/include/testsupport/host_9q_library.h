// host_9q loaded from a file, as its users load it, with its exports bound.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "testsupport/loaded_library.h"
#include "testsupport/master_key_cipher.h"

namespace testsupport {

// The custom key of the tests, and what the master key enciphers under it.
inline constexpr std::int32_t kCode1 = static_cast<std::int32_t>(0xA1B2C3D4);
inline constexpr std::int32_t kCode2 = 0x0F1E2D3C;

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

  // Compiles and enciphers text under the tests' custom key and appends it to a compiled
  // file; gives its offset, and its length in length.
  std::int32_t append_set(const char* text, const std::string& compiled_file, std::int32_t& length) {
    std::vector<std::uint8_t> compiled(std::size_t(mycount(text)));
    std::int32_t line = 0;
    const int rc = Enc_UseCodeEx(text, kCode1, kCode2, compiled.data(), std::int32_t(compiled.size()), &line);
    EXPECT_EQ(rc, 0) << text << ": statement " << line;
    std::ofstream file(compiled_file, std::ios::binary | std::ios::app);
    const auto offset = std::int32_t(file.tellp());
    file.write(reinterpret_cast<const char*>(compiled.data()), std::streamsize(compiled.size()));
    length = std::int32_t(compiled.size());
    return offset;
  }
};

// Deciphers what a (simulated) master key enciphered under (k1, k2), half by half.
inline std::vector<std::uint8_t> decipher(std::span<const std::uint8_t> enciphered, std::int32_t k1 = kCode1,
                                          std::int32_t k2 = kCode2) {
  return master_key_decipher(enciphered, static_cast<std::uint32_t>(k1), static_cast<std::uint32_t>(k2));
}

}  // namespace testsupport
