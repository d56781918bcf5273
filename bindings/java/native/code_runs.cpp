/*
 * Runs instruction sets in the user key, either from a compiled file or from the code buffer. Both
 * paths build a block key for the given path, let the block runner update a local copy of the
 * registers, and publish that copy to the shared register block afterwards. They differ in when
 * they publish.
 */
#include "code_runs.h"

#include "code_buffer.h"
#include "keycore/runs/block_runner.h"
#include "keycore/runs/compiled_file_runs.h"
#include "keycore/result_codes.h"
#include "keycore/runs/stored_decode_key.h"
#include "module_state.h"
#include "watched_block_key.h"

namespace jbelmarex {

namespace runs = keyaccess::runs;

runs::UserKeyBlockKey block_key(const std::string& key_path) {
  return runs::UserKeyBlockKey(KeyHold::commands(), KeyHold::lock(), key_path.c_str());
}

int run_compiled_file(const std::string& code_file, std::uint16_t offset, std::uint16_t length,
                      keyaccess::KeyRegisters registers, const std::string& key_path,
                      std::int32_t max_blocks) {
  auto key = block_key(key_path);
  // The wrapper notes whether a block ran, which the return code alone does not tell: a run that
  // fails midway still publishes its registers.
  WatchedBlockKey watched(key);
  const int rc = runs::run_compiled_set(watched, runs::stored_decode_key(),
                                        runs::InputFile::open_in_program_folder(code_file.c_str()),
                                        offset, length, registers, max_blocks, runs::JumpMode::Off);
  // A set that failed before its run leaves the registers of the last run standing.
  if (rc == 0 || rc == runs::kBlockLimitExceeded || watched.ran_a_block())
    key_register_block().set_registers(registers);
  return rc;
}

int run_code_buffer(keyaccess::KeyRegisters registers, const std::string& key_path,
                    std::int32_t max_blocks) {
  auto key = block_key(key_path);
  // The guard is not recursive, so nothing called in here may use code_buffer() again.
  const int rc = code_buffer().with_bytes([&](std::span<std::uint8_t> bytes) {
    runs::BufferBlocks blocks(bytes);
    // The size fits 32 bits, since replace() takes it as an int32.
    return runs::run_blocks(key, blocks, registers, std::int32_t(bytes.size()), max_blocks,
                            runs::JumpMode::Off);
  });
  if (rc == 0) key_register_block().set_registers(registers);
  return rc;
}

}  // namespace jbelmarex
