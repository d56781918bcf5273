// Single-block DES, the cipher of the simulated keys (master keys encipher, user keys
// decipher). Any 8 bytes are a key: parity bits are ignored and weak keys are accepted.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace keysim {

using DesBytes = std::array<std::uint8_t, 8>;

DesBytes des_encrypt_block(std::span<const std::uint8_t, 8> key, std::span<const std::uint8_t, 8> data);
DesBytes des_decrypt_block(std::span<const std::uint8_t, 8> key, std::span<const std::uint8_t, 8> data);

}  // namespace keysim
