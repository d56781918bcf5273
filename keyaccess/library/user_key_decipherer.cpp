#include "user_key_decipherer.h"

#include "library_state.h"

namespace qorv_ex {

int UserKeyDecipherer::decipher_piece(const keyaccess::CipherKey& key, const std::uint8_t* in,
                                      std::uint8_t* out) {
  return hold_key([&] {
    return with_tries([&] { return user_key().decrypt8(key.data(), in, out, key_path_); });
  });
}

}  // namespace qorv_ex
