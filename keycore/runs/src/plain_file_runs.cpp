/*
 * Runs uncompiled blocks from an already opened file on a key. One path reads a single block and
 * closes the file before the key is used; the other wraps the file as a block source, so
 * run_blocks fetches each block when it needs it and can go back to an earlier one.
 */
#include "keycore/runs/plain_file_runs.h"

#include "keycore/runs/key_holds.h"
#include "keycore/result_codes.h"

namespace keyaccess::runs {

namespace {

class FileBlocks final : public BlockSource {
 public:
  FileBlocks(const InputFile& file, std::int64_t offset) : file_(file), offset_(offset) {}
  int fetch(std::int64_t index, std::uint8_t* block) override {
    return file_.read_at(offset_ + kBlockBytes * index, block, kBlockBytes);
  }

 private:
  // Only a reference, so the file must stay open and outlive the run.
  const InputFile& file_;
  std::int64_t offset_;
};

}  // namespace

int run_plain_file_block(BlockKey& key, InputFile file, KeyRegisters& registers) {
  if (!file.is_open()) return kFileOpenFailed;
  std::uint8_t block[kBlockBytes];
  file.read_at(0, block, kBlockBytes);  // a short or failed read leaves zeros
  file.close();
  return run_block_held(key, block, registers, Tries::Once);
}

int run_file_blocks(BlockKey& key, InputFile file, std::int32_t offset, std::int32_t length,
                    KeyRegisters& registers, std::int32_t max_blocks, JumpMode jumps) {
  if (!file.is_open()) return kFileOpenFailed;
  // The by-value parameter owns the file and lives until run_blocks returns.
  FileBlocks blocks(file, offset);
  return run_blocks(key, blocks, registers, length, max_blocks, jumps);
}

}  // namespace keyaccess::runs
