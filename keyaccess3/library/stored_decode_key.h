// The decode key under which runs have compiled sets deciphered: zero from load until the
// first successful e_Ini or any SetAuth, one per process.
#pragma once
#include "keyaccess/runs/block_key.h"

namespace qorv_ex3 {

// A copy taken under a mutex, so that a run deciphers a whole set under one key.
keyaccess::runs::DecodeKey stored_decode_key();
void set_stored_decode_key(const keyaccess::runs::DecodeKey& key);

}  // namespace qorv_ex3
