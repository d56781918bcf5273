#include "keycore/runs/block_runner.h"

#include <algorithm>

#include "keycore/runs/key_holds.h"
#include "keycore/result_codes.h"

namespace keyaccess::runs {

namespace {

constexpr std::int32_t kSetEnded = 2;

}  // namespace

int BufferBlocks::fetch(std::int64_t index, std::uint8_t* block) {
  const auto first = static_cast<std::uint64_t>(index) * kBlockBytes;
  if (index < 0 || first + kBlockBytes > bytes_.size()) return kFileReadFailed;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(first), kBlockBytes, block);
  return 0;
}

int run_blocks(BlockKey& key, BlockSource& source, KeyRegisters& registers, std::int32_t length,
               std::int32_t max_blocks, JumpMode jumps) {
  const std::int64_t blocks = length / kBlockBytes;
  const bool jump_mode = jumps == JumpMode::FromKeyType && key_runs_jumps(key);
  if (blocks <= 0) return 0;

  std::int64_t index = 0;
  std::int64_t steps = 0;  // every block run, repeated ones included
  std::uint8_t start_slot = 0;
  std::uint8_t block[kBlockBytes];
  for (;;) {
    if (int rc = source.fetch(index, block)) return rc;
    ++steps;
    // Checked before the lock is taken: a refused step never reaches the key.
    if (max_blocks != 0 && steps > max_blocks) return kBlockLimitExceeded;

    if (!jump_mode) {
      if (int rc = run_block_held(key, block, registers, Tries::UpToThree)) return rc;
      ++index;
    } else {
      BlockFlow flow;
      if (int rc = run_block_ex_held(key, block, registers, start_slot, flow)) return rc;
      if (flow.flow == kSetEnded) return 0;
      if (flow.flow != 0) {
        // The target counts slots but is bounded by the length in bytes: a target past
        // the last whole block, up to the length, simply ends the run.
        const std::int64_t target =
            kSlotsPerBlock * index + (static_cast<int>(flow.position) - 1) / 2 + flow.offset;
        if (target > length || target < 0) return kJumpOutsideSet;
        start_slot = static_cast<std::uint8_t>(target % kSlotsPerBlock);
        index = target / kSlotsPerBlock;
      } else {
        ++index;
      }
    }
    if (index >= blocks) return 0;
  }
}

}  // namespace keyaccess::runs
