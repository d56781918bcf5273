/*
 * Runs compiled sets and single compiled blocks from a file. The bytes are first read and
 * deciphered piece by piece through the key into memory, and only when all of that has succeeded
 * do the plain blocks run. Both entry points share decipher_pieces, and a failure there returns
 * its code with the registers untouched.
 */
#include "keyaccess/runs/compiled_file_runs.h"

#include <new>
#include <vector>

#include "keyaccess/runs/key_holds.h"
#include "keyaccess/runs/run_codes.h"

namespace keyaccess::runs {

namespace {

// Reads and deciphers `pieces` pieces from offset into out (8 x pieces bytes).
int decipher_pieces(BlockKey& key, const DecodeKey& decode_key, const InputFile& file,
                    std::int64_t offset, std::int64_t pieces, std::uint8_t* out) {
  for (std::int64_t i = 0; i < pieces; ++i) {
    std::uint8_t piece[kPieceBytes];
    // Bytes past the end of the file come back as zeros with code 0, so a set that reaches beyond
    // it is deciphered from zeros there, not refused.
    if (int rc = file.read_at(offset + kPieceBytes * i, piece, kPieceBytes)) return rc;
    if (int rc = decipher_piece(key, decode_key, piece, out + kPieceBytes * i)) return rc;
  }
  return 0;
}

}  // namespace

int run_compiled_set(BlockKey& key, const DecodeKey& decode_key, InputFile file,
                     std::int32_t offset, std::int32_t length, KeyRegisters& registers,
                     std::int32_t max_blocks, JumpMode jumps) {
  if (!file.is_open()) return kFileOpenFailed;
  // Only whole pieces are read: a length of 20 gives 2 pieces, or 16 bytes, though run_blocks
  // below still gets the 20.
  const std::int64_t pieces = length > 0 ? length / kPieceBytes : 0;
  if (pieces > 0 && offset < 0) return kFileReadFailed;
  // A set too large to hold cannot be read.
  if (pieces * kPieceBytes > kLongestCompiledSet) return kFileReadFailed;

  std::vector<std::uint8_t> set;
  try {
    set.resize(static_cast<std::size_t>(pieces * kPieceBytes));
  } catch (const std::bad_alloc&) {
    return kFileReadFailed;
  }
  if (int rc = decipher_pieces(key, decode_key, file, offset, pieces, set.data())) return rc;
  // The whole set is in memory now, so the file need not stay open while the blocks run.
  file.close();

  BufferBlocks blocks(set);
  return run_blocks(key, blocks, registers, length, max_blocks, jumps);
}

int run_compiled_block(BlockKey& key, const DecodeKey& decode_key, InputFile file,
                       std::int32_t offset, KeyRegisters& registers) {
  if (!file.is_open()) return kFileOpenFailed;
  std::uint8_t block[kBlockBytes];
  if (int rc = decipher_pieces(key, decode_key, file, offset, kBlockBytes / kPieceBytes, block))
    return rc;
  file.close();
  return run_block_held(key, block, registers, Tries::UpToThree);
}

}  // namespace keyaccess::runs
