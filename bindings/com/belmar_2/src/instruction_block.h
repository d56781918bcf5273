// One InstructionBlock (8 statements, 16 bytes) compiled and enciphered in two halves,
// as soft_enc_2's members make it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "services.h"

namespace belmar_2 {

using InstructionBlock = std::array<std::uint8_t, 16>;

// Compiles a text of at most 8 statements and pads the block with filler codes: 0, the
// first failing statement's code, or -20 for more than 8 statements.
int compile_block(Compiler& compiler, std::string_view text, InstructionBlock& block);

// Binds the master-key library and enciphers the two halves, each under its own hold.
// `halves_done` counts the halves written into `out` (0, 1 or 2); returns 0 or the code
// of the binding or of the failing half.
int encipher_block(MasterKey& master_key, std::uint32_t k1, std::uint32_t k2,
                   const InstructionBlock& block, InstructionBlock& out, int& halves_done);

}  // namespace belmar_2
