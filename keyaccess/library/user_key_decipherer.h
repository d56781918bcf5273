// DecipherPiece: one 8-byte piece through the user key's decipher command, under its own
// hold of the key lock, tried up to three times.
#pragma once
#include "keycore/piece_decipherer.h"

namespace qorv_ex {

class UserKeyDecipherer final : public keyaccess::PieceDecipherer {
 public:
  explicit UserKeyDecipherer(const char* key_path) : key_path_(key_path) {}
  int decipher_piece(const keyaccess::CipherKey& key, const std::uint8_t* in, std::uint8_t* out) override;

 private:
  const char* key_path_;
};

}  // namespace qorv_ex
