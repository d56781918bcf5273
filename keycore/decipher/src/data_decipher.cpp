/*
 * Deciphers memory through the caller's decipherer, either as a two-piece block or as a buffer cut
 * into pieces.
 */
#include "keycore/data_decipher.h"

#include <algorithm>

namespace keyaccess {

int decipher_block(PieceDecipherer& decipherer, const CipherKey& key, const std::uint8_t* in,
                   std::uint8_t* out) {
  // Both halves wait here, so a failure on the second leaves out untouched.
  std::uint8_t first[kPieceSize], second[kPieceSize];
  if (int rc = decipherer.decipher_piece(key, in, first)) return rc;
  if (int rc = decipherer.decipher_piece(key, in + kPieceSize, second)) return rc;
  std::copy_n(first, kPieceSize, out);
  std::copy_n(second, kPieceSize, out + kPieceSize);
  return 0;
}

int decipher_buffer(PieceDecipherer& decipherer, const CipherKey& key, const std::uint8_t* in,
                    std::size_t length, std::uint8_t* out) {
  // A length of 20 deciphers bytes 0 to 15 and skips the last 4.
  for (std::size_t at = 0; at + kPieceSize <= length; at += kPieceSize)
    if (int rc = decipherer.decipher_piece(key, in + at, out + at)) return rc;
  return 0;
}

}  // namespace keyaccess
