/*
 * Deciphers the start of the shared code buffer through the user key. The two hexadecimal texts
 * become the cipher key, and an adapter passes each piece that decipher_block asks for to the
 * block runners' decipher_piece, so holding and retrying work as they do for runs.
 */
#include "buffer_decipher.h"

#include "code_buffer.h"
#include "code_runs.h"
#include "keycore/data_decipher.h"
#include "keycore/hex_forms.h"
#include "keycore/runs/key_holds.h"
#include "keycore/user_key_commands.h"

namespace jbelmarex {

namespace {

// One piece through the key's decipher command, as the block runners hold and try it.
class KeyPieceDecipherer final : public keyaccess::PieceDecipherer {
 public:
  explicit KeyPieceDecipherer(keyaccess::runs::BlockKey& key) : key_(key) {}
  int decipher_piece(const keyaccess::CipherKey& key, const std::uint8_t* in, std::uint8_t* out) override {
    return keyaccess::runs::decipher_piece(key_, key, in, out);
  }

 private:
  // Not owned: the block key must outlive the adapter.
  keyaccess::runs::BlockKey& key_;
};

}  // namespace

int decipher_code_buffer(const std::string& hex1, const std::string& hex2, const std::string& key_path) {
  keyaccess::CipherKey cipher_key;
  keyaccess::hex_pair_to_bytes(hex1.c_str(), hex2.c_str(), cipher_key.data());
  auto key = block_key(key_path);
  KeyPieceDecipherer decipherer(key);
  // The buffer's guard is taken first and the key is held inside it; code that needs both must
  // keep this order.
  return code_buffer().with_bytes([&](std::span<std::uint8_t> bytes) {
    if (bytes.size() < 2 * keyaccess::kPieceSize) return keyaccess::kAddressOutOfRange;
    return keyaccess::decipher_block(decipherer, cipher_key, bytes.data(), bytes.data());
  });
}

}  // namespace jbelmarex
