// A piece decipherer for the deciphering routines' tests: each byte is XORed with the
// key's byte, so outputs are easy to predict; a chosen call fails, and every piece it was
// given is recorded.
#pragma once
#include <algorithm>
#include <vector>

#include "keycore/piece_decipherer.h"

namespace keyaccess {

class FakeDecipherer : public PieceDecipherer {
 public:
  static constexpr int kFailure = -95;

  int decipher_piece(const CipherKey& key, const std::uint8_t* in, std::uint8_t* out) override {
    pieces.emplace_back(in, in + kPieceSize);
    if (int(pieces.size()) == fail_call) return kFailure;
    for (std::size_t i = 0; i < kPieceSize; ++i) out[i] = std::uint8_t(in[i] ^ key[i]);
    return 0;
  }

  static std::vector<std::uint8_t> transform(const CipherKey& key, std::vector<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % kPieceSize];
    return bytes;
  }

  int fail_call = 0;  // 1 fails the first call, 2 the second, ...; 0 none
  std::vector<std::vector<std::uint8_t>> pieces;
};

}  // namespace keyaccess
