// One 8-byte piece through NT_E_Dec, in its own hold of osmer_qorv_ex with up to three
// tries: the piece decipherer of the shared deciphering and key-file routines.
#pragma once
#include "device_block_key.h"
#include "keycore/piece_decipherer.h"
#include "keycore/runs/key_holds.h"

namespace qorv_ex3 {

class DeviceDecipherer final : public keyaccess::PieceDecipherer {
 public:
  explicit DeviceDecipherer(DeviceBlockKey& key) : key_(key) {}
  int decipher_piece(const keyaccess::CipherKey& key, const std::uint8_t* in, std::uint8_t* out) override {
    return keyaccess::runs::decipher_piece(key_, key, in, out);
  }

 private:
  DeviceBlockKey& key_;
};

}  // namespace qorv_ex3
