// Runs of compiled (enciphered) sets read from a compiled file: every 8-byte piece is
// deciphered by the key under the decode key, then the blocks run.
#pragma once
#include <cstdint>

#include "keycore/runs/block_key.h"
#include "keycore/runs/block_runner.h"
#include "keycore/runs/input_file.h"

namespace keyaccess::runs {

// A set of `length` bytes at `offset`: kFileOpenFailed when the file is not open;
// kFileReadFailed for a negative offset (before anything is sent); each whole 8-byte piece
// that holds a byte of the file deciphered in its own hold with up to three tries (a failing
// piece returns its code and leaves the registers alone), the bytes past the end of the file
// reading as zeros; the pieces wholly past the end, all zeros, deciphered as one piece that
// stands for each of them; the file closed; then run_blocks over the deciphered bytes. So
// memory and exchanges follow the file, not the length, and a generous length for a set
// that ends before the file does still runs to its end. A length that is not a multiple of
// 16 deciphers its whole pieces but runs only whole blocks; a length below 16, negative
// included, runs nothing and gives 0 after the type query.
int run_compiled_set(BlockKey& key, const DecodeKey& decode_key, InputFile file,
                     std::int32_t offset, std::int32_t length, KeyRegisters& registers,
                     std::int32_t max_blocks, JumpMode jumps);

// One compiled block at `offset`: its two halves deciphered (one hold, up to three tries
// each; bytes past the end of the file count as zeros, a negative offset gives
// kFileReadFailed), the file closed, then one plain run (command 0x03) in one hold with up
// to three tries. No type query, no jumps, no limit.
int run_compiled_block(BlockKey& key, const DecodeKey& decode_key, InputFile file,
                       std::int32_t offset, KeyRegisters& registers);

}  // namespace keyaccess::runs
