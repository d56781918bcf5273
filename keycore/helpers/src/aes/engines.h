// The two engines. Each builds round keys from the 16 key bytes in its own form and runs
// blocks with them: the portable engine deciphers with the cipher's round keys, the
// processor's instructions with those of the equivalent inverse cipher.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

void portable_round_keys(const std::uint8_t* key, Schedule& keys);
void portable_encrypt(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
// portable_round_keys, then portable_encrypt, for less than both.
void portable_encrypt_expanding(const std::uint8_t* key, Schedule& keys, const std::uint8_t* in, std::uint8_t* out,
                                std::size_t blocks);
void portable_decrypt(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

// Only where cpu_has_aes_instructions() is true.
void cpu_encryption_keys(const std::uint8_t* key, Schedule& enc);
void cpu_decryption_keys(const std::uint8_t* key, Schedule& dec);
void cpu_encrypt(const Schedule& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void cpu_decrypt(const Schedule& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

}  // namespace keyaccess::aes
