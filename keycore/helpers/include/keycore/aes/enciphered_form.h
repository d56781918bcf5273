// The enciphered form of N plain bytes: N rounded up to whole 16-byte blocks of AES-128
// ECB ciphertext, then N as 4 bytes, least significant first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace keyaccess::aes {

inline constexpr std::size_t kTrailerSize = 4;

// Size of the enciphered form of n bytes, with the signed arithmetic of the exports:
// (n / 16) * 16 + 20 when n % 16 is not 0, else n + 4 (wrapping, never overflowing).
std::int32_t need_len(std::int32_t n);

// Largest plain length whose enciphered form still fits an int32.
inline constexpr std::int32_t kMaxPlainLength = INT32_MAX - 19;

// Writes the enciphered form of plain (at most kMaxPlainLength bytes) into out, which
// holds need_len(plain.size()) bytes. A short last block is completed with zeros.
void encipher(std::span<const std::uint8_t> plain, const std::uint8_t* key, std::uint8_t* out);

// N of a well-formed enciphered form: at least the trailer, whole blocks before it and
// a trailer no larger than those blocks; nullopt otherwise.
std::optional<std::uint32_t> plain_length(std::span<const std::uint8_t> form);

// Deciphers the blocks of a well-formed form into out (form.size() - 4 bytes) and
// returns N; writes nothing and returns nullopt for a malformed form.
std::optional<std::uint32_t> decipher(std::span<const std::uint8_t> form, const std::uint8_t* key,
                                      std::uint8_t* out);

}  // namespace keyaccess::aes
