// AES with a 128-bit key (10 rounds) on single 16-byte blocks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace keyaccess::aes {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kKeySize = 16;

class Aes128 {
 public:
  // Expands the schedules from the first 16 bytes at key, taken as they stand.
  explicit Aes128(const std::uint8_t* key);

  // in and out may be the same buffer; both hold blocks * 16 bytes.
  void encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
  void decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

 private:
  static constexpr std::size_t kRounds = 10;
  // Round keys as big-endian column words; decryption uses the equivalent inverse cipher.
  std::array<std::uint32_t, 4 * (kRounds + 1)> enc_{};
  std::array<std::uint32_t, 4 * (kRounds + 1)> dec_{};
};

}  // namespace keyaccess::aes
