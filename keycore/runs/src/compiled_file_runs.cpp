#include "keycore/runs/compiled_file_runs.h"

#include <algorithm>
#include <new>
#include <vector>

#include "keycore/runs/key_holds.h"
#include "keycore/result_codes.h"

namespace keyaccess::runs {

namespace {

// Reads and deciphers `pieces` pieces from offset into out (8 x pieces bytes).
int decipher_pieces(BlockKey& key, const DecodeKey& decode_key, const InputFile& file,
                    std::int64_t offset, std::int64_t pieces, std::uint8_t* out) {
  for (std::int64_t i = 0; i < pieces; ++i) {
    std::uint8_t piece[kPieceBytes];
    if (int rc = file.read_at(offset + kPieceBytes * i, piece, kPieceBytes)) return rc;
    if (int rc = decipher_piece(key, decode_key, piece, out + kPieceBytes * i)) return rc;
  }
  return 0;
}

// A compiled set as the key deciphered it: the pieces that the file holds, each deciphered
// on its own, and after them the pieces past the file's end. Those all read as zeros, so the
// key deciphers them all alike: one deciphered piece stands for every one of them, and what
// the set holds follows the file, not the length asked for.
class DecipheredSet final : public BlockSource {
 public:
  std::vector<std::uint8_t> held;
  std::uint8_t past_end[kPieceBytes] = {};

  int fetch(std::int64_t index, std::uint8_t* block) override {
    for (std::size_t i = 0; i < kBlockBytes; ++i) {
      const auto at = static_cast<std::uint64_t>(index) * kBlockBytes + i;
      block[i] = at < held.size() ? held[at] : past_end[at % kPieceBytes];
    }
    return 0;
  }
};

}  // namespace

int run_compiled_set(BlockKey& key, const DecodeKey& decode_key, InputFile file,
                     std::int32_t offset, std::int32_t length, KeyRegisters& registers,
                     std::int32_t max_blocks, JumpMode jumps) {
  if (!file.is_open()) return kFileOpenFailed;
  const std::int64_t pieces = length > 0 ? length / kPieceBytes : 0;
  if (pieces > 0 && offset < 0) return kFileReadFailed;
  // The pieces that hold a byte of the file, the last one perhaps in part.
  const std::int64_t held_bytes = std::clamp<std::int64_t>(file.size() - offset, 0, pieces * kPieceBytes);
  const std::int64_t held_pieces = (held_bytes + kPieceBytes - 1) / kPieceBytes;

  DecipheredSet set;
  try {
    set.held.resize(static_cast<std::size_t>(held_pieces * kPieceBytes));
  } catch (const std::bad_alloc&) {
    return kFileReadFailed;
  }
  if (int rc = decipher_pieces(key, decode_key, file, offset, held_pieces, set.held.data())) return rc;
  if (held_pieces < pieces) {
    const std::uint8_t zeros[kPieceBytes] = {};
    if (int rc = decipher_piece(key, decode_key, zeros, set.past_end)) return rc;
  }
  file.close();
  return run_blocks(key, set, registers, length, max_blocks, jumps);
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
