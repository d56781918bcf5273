/*
 * Stores data as whole 16-byte AES-128 blocks, the last one zero filled, followed by the plain
 * length N in four unenciphered bytes. need_len sizes that form and encipher writes it. decipher
 * has plain_length check the layout before it touches out, and returns N because the filler stays
 * in the output.
 */
#include "keycore/aes/enciphered_form.h"

#include <algorithm>
#include <array>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

std::int32_t need_len(std::int32_t n) {
  // Unsigned arithmetic wraps where the signed form would overflow near INT32_MAX.
  const auto whole = static_cast<std::uint32_t>((n / 16) * 16);
  // A partial block costs a full one plus the trailer: 16 gives 20, 17 gives 16 + 20 = 36, and 0
  // gives 4.
  const std::uint32_t size = (n % 16 != 0) ? whole + 20u : static_cast<std::uint32_t>(n) + 4u;
  return static_cast<std::int32_t>(size);
}

void encipher(std::span<const std::uint8_t> plain, const std::uint8_t* key, std::uint8_t* out) {
  Aes128 cipher(key);
  const std::size_t full_blocks = plain.size() / kBlockSize;
  const std::size_t rest = plain.size() % kBlockSize;
  cipher.encrypt_blocks(plain.data(), out, full_blocks);
  std::size_t written = full_blocks * kBlockSize;
  if (rest != 0) {
    std::array<std::uint8_t, kBlockSize> last{};  // zero filler
    std::copy_n(plain.data() + written, rest, last.begin());
    cipher.encrypt_blocks(last.data(), out + written, 1);
    written += kBlockSize;
  }
  const auto n = static_cast<std::uint32_t>(plain.size());
  // Least significant byte first, as plain_length reads it back: N = 300 becomes 2C 01 00 00.
  for (std::size_t i = 0; i < kTrailerSize; ++i) out[written + i] = static_cast<std::uint8_t>(n >> (8 * i));
}

std::optional<std::uint32_t> plain_length(std::span<const std::uint8_t> form) {
  if (form.size() < kTrailerSize) return std::nullopt;
  const std::size_t blocks_size = form.size() - kTrailerSize;
  if (blocks_size % kBlockSize != 0) return std::nullopt;
  const std::uint8_t* trailer = form.data() + blocks_size;
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < kTrailerSize; ++i) n |= std::uint32_t{trailer[i]} << (8 * i);
  // N cannot exceed the block bytes present: a 20-byte form holds 16, so 17 is refused.
  if (n > blocks_size) return std::nullopt;
  return n;
}

std::optional<std::uint32_t> decipher(std::span<const std::uint8_t> form, const std::uint8_t* key,
                                      std::uint8_t* out) {
  const auto n = plain_length(form);
  if (!n) return std::nullopt;
  Aes128 cipher(key);
  // Whole blocks are written, so out needs form.size() - 4 bytes even when N is smaller.
  cipher.decrypt_blocks(form.data(), out, (form.size() - kTrailerSize) / kBlockSize);
  return n;
}

}  // namespace keyaccess::aes
