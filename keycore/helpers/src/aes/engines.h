// The block loops of the two engines. Both take round keys in the byte order of the state;
// the inverse ones are those of the equivalent inverse cipher.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

void portable_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void portable_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

// Only where cpu_has_aes_instructions() is true.
void cpu_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void cpu_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

}  // namespace keyaccess::aes
