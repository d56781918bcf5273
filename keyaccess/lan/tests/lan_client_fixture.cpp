/*
 * Works out expected results apart from the exports under test: key_password() makes the key,
 * deciphered() applies the simulator's block cipher with it, and hex() makes bytes comparable as
 * text.
 */
#include "lan_client_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "keysim/des_block.h"
#include "testsupport/master_key_cipher.h"

namespace lantest {

std::string hex(const void* data, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", static_cast<const std::uint8_t*>(data)[i]);
    out += two;
  }
  return out;
}

std::array<std::uint8_t, 8> key_password(const char* h1, const char* h2) {
  return testsupport::custom_key_bytes(std::uint32_t(std::strtoul(h1, nullptr, 16)),
                                       std::uint32_t(std::strtoul(h2, nullptr, 16)));
}

std::string deciphered(const std::array<std::uint8_t, 8>& key, const std::string& data) {
  std::string out;
  // Stops before a piece that is not whole: 20 bytes of data give 16, and fewer than 8 give an
  // empty string.
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    std::array<std::uint8_t, 8> piece;
    for (std::size_t i = 0; i < 8; ++i) piece[i] = std::uint8_t(data[at + i]);
    const auto plain = keysim::des_decrypt_block(key, piece);
    out.append(plain.begin(), plain.end());
  }
  return out;
}

}  // namespace lantest
