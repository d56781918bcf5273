// The block runner: feeds a set's 16-byte blocks to the key one at a time, follows the
// key's jumps between blocks (type 3 keys) and enforces the caller's block limit.
#pragma once
#include <cstdint>
#include <span>

#include "keycore/runs/block_key.h"

namespace keyaccess::runs {

// Where the runner takes block i from (a buffer, or a file read as blocks are needed).
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // Copies the 16 bytes of block `index` into block; 0 or a negative code.
  virtual int fetch(std::int64_t index, std::uint8_t* block) = 0;
};

// Blocks back to back in memory.
class BufferBlocks final : public BlockSource {
 public:
  explicit BufferBlocks(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int fetch(std::int64_t index, std::uint8_t* block) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// FromKeyType: ask the key's type once and run with jumps (command 0x05) on type 3 keys.
// Off: no type query; every block goes out as a plain run (command 0x03).
enum class JumpMode { FromKeyType, Off };

// Runs the length / 16 whole blocks of a set, starting with block 0.
// - max_blocks 0: no limit; otherwise more than max_blocks block runs give
//   kBlockLimitExceeded (a negative limit stops before the first block).
// - With jumps, flow 2 ends the set; any other non-zero flow jumps to slot
//   8 x block + (position - 1) / 2 + offset, which must lie in 0..length (kJumpOutsideSet
//   otherwise); a target at or past the last whole block ends the run. The start slot of
//   a jump stays in force for the blocks reached by falling through, until the next jump.
// Each block run is one hold with up to three tries; its failure is returned, leaving the
// registers as the last successful block left them.
int run_blocks(BlockKey& key, BlockSource& source, KeyRegisters& registers, std::int32_t length,
               std::int32_t max_blocks, JumpMode jumps);

}  // namespace keyaccess::runs
