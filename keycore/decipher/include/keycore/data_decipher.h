// Deciphering of caller memory: a 16-byte block and a buffer of whole pieces.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keycore/piece_decipherer.h"

namespace keyaccess {

// in (16 bytes) into out (16 bytes), which is written only when both pieces succeeded; in
// and out may be the same buffer.
int decipher_block(PieceDecipherer& decipherer, const CipherKey& key, const std::uint8_t* in,
                   std::uint8_t* out);

// The first length / 8 pieces of in into out, piece by piece; a failure is returned at once
// with the earlier pieces already in out. The bytes after the last whole piece are not touched.
int decipher_buffer(PieceDecipherer& decipherer, const CipherKey& key, const std::uint8_t* in,
                    std::size_t length, std::uint8_t* out);

}  // namespace keyaccess
