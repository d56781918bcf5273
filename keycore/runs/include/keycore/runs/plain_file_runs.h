// Runs of plain (not enciphered) blocks read from a file.
#pragma once
#include <cstdint>

#include "keycore/runs/block_key.h"
#include "keycore/runs/block_runner.h"
#include "keycore/runs/input_file.h"

namespace keyaccess::runs {

// The file's first 16 bytes (zeros where the file is shorter; read failures are not
// reported), the file closed, then one plain run (command 0x03) in one hold, issued once.
// kFileOpenFailed when the file is not open.
int run_plain_file_block(BlockKey& key, InputFile file, KeyRegisters& registers);

// run_blocks over the length / 16 blocks at `offset`, each read when the runner needs it
// (again after a jump back), with zeros for the bytes past the end of the file. The type
// query comes first; a negative offset gives kFileReadFailed when the first block is
// needed. kFileOpenFailed when the file is not open. The file is closed on every return.
int run_file_blocks(BlockKey& key, InputFile file, std::int32_t offset, std::int32_t length,
                    KeyRegisters& registers, std::int32_t max_blocks, JumpMode jumps);

}  // namespace keyaccess::runs
