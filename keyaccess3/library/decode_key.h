// The decode key under which runs have compiled sets deciphered: zero from load until the
// first successful e_Ini or any SetAuth, one per process.
#pragma once
#include <array>
#include <cstdint>

namespace qorv_ex3 {

using DecodeKeyBytes = std::array<std::uint8_t, 8>;

DecodeKeyBytes stored_decode_key();
void set_stored_decode_key(const DecodeKeyBytes& key);

}  // namespace qorv_ex3
