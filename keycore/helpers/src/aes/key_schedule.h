// Expansion of a 128-bit key into the round keys of both directions, in constant time.
#pragma once
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes {

// Round keys of the cipher from the 16 bytes at key.
RoundKeys expand_key(const std::uint8_t* key);
// Round keys of the equivalent inverse cipher: the rounds reversed, the inner ones
// through InvMixColumns.
RoundKeys inverse_round_keys(const RoundKeys& enc);

}  // namespace keyaccess::aes
