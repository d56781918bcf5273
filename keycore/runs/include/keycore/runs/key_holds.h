// The device commands of runs, each in one hold of the key's lock with its tries.
#pragma once
#include <cstdint>

#include "keycore/runs/block_key.h"

namespace keyaccess::runs {

// Once: the command is issued one time. UpToThree: issued again while it fails, three times
// at most, all in the same hold and without a pause; the code of the last try stands.
enum class Tries { Once, UpToThree };

// One hold, issued once: true when the key answers the type query with type 3, the type
// that runs blocks with jumps between them. A failed query means no jumps.
bool key_runs_jumps(BlockKey& key);

// One hold around a plain block run. The registers change only when it returns 0.
int run_block_held(BlockKey& key, const std::uint8_t* block, KeyRegisters& registers, Tries tries);

// One hold, up to three tries, around a block run with jumps. Registers and flow change
// only when it returns 0.
int run_block_ex_held(BlockKey& key, const std::uint8_t* block, KeyRegisters& registers,
                      std::uint8_t start_slot, BlockFlow& flow);

// One 8-byte piece through the key's decipher command: one hold, up to three tries. output
// is written only when it returns 0.
int decipher_piece(BlockKey& key, const DecodeKey& decode_key, const std::uint8_t* input,
                   std::uint8_t* output);

}  // namespace keyaccess::runs
