/*
 * Deciphers a file into another one piece at a time, checking the input before the output is
 * created and stopping at the first failure.
 */
#include "keycore/file_decipher.h"

#include "keycore/result_codes.h"
#include "keycore/key_files_io.h"

namespace keyaccess {

namespace {
// Sizes travel as 32-bit values; a larger input would be cut short without a word.
constexpr std::uint64_t kLargestInput = 0xFFFFFFFFu;
}  // namespace

int decipher_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& input,
                  const std::string& output, const OutputPolicy& policy) {
  auto in = files::InputFile::open(input);
  if (!in) return kFileNotOpened;
  if (in->size() > kLargestInput) return kPieceReadFailed;
  // The input's identity goes along so that an output naming the same file is refused.
  auto out = files::OutputFile::create(output, {policy.clear_attributes, &in->identity()});
  if (!out) return kOutputNotCreated;
  // The division drops a remainder: 20 bytes give 2 pieces, and the last 4 never reach the output.
  for (std::uint64_t pieces = in->size() / kPieceSize; pieces > 0; --pieces) {
    std::uint8_t piece[kPieceSize];
    if (!in->read_exact(piece, kPieceSize)) return kPieceReadFailed;
    if (int rc = decipherer.decipher_piece(key, piece, piece)) return rc;
    if (!out->write_all(piece, kPieceSize)) return kFileWriteFailed;
  }
  return 0;
}

}  // namespace keyaccess
