// The two engines. Each builds the round keys of a direction from the 16 key bytes in its
// own form (the inverse ones are those of the equivalent inverse cipher) and runs blocks
// with them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

void portable_encryption_keys(const std::uint8_t* key, Schedule& enc);
void portable_decryption_keys(const std::uint8_t* key, Schedule& dec);
void portable_encrypt(const Schedule& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
// portable_encryption_keys, then portable_encrypt, for less than both.
void portable_encrypt_expanding(const std::uint8_t* key, Schedule& enc, const std::uint8_t* in, std::uint8_t* out,
                                std::size_t blocks);
void portable_decrypt(const Schedule& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

// Only where cpu_has_aes_instructions() is true.
void cpu_encryption_keys(const std::uint8_t* key, Schedule& enc);
void cpu_decryption_keys(const std::uint8_t* key, Schedule& dec);
void cpu_encrypt(const Schedule& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void cpu_decrypt(const Schedule& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

}  // namespace keyaccess::aes
