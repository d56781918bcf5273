/*
 * Deciphers one piece through a block key built anew for each call over the library's shared
 * commands and lock; the path is kept only as a pointer, so its text must outlive the object.
 */
#include "user_key_decipherer.h"

#include "keycore/runs/key_holds.h"
#include "keycore/runs/user_key_block_key.h"
#include "library_state.h"

namespace qorv_ex {

int UserKeyDecipherer::decipher_piece(const keyaccess::CipherKey& key, const std::uint8_t* in,
                                      std::uint8_t* out) {
  keyaccess::runs::UserKeyBlockKey block_key(KeyHold::commands(), KeyHold::lock(), key_path_);
  return keyaccess::runs::decipher_piece(block_key, key, in, out);
}

}  // namespace qorv_ex
