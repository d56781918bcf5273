// The StoredDecodeKey: the key under which this process has compiled sets deciphered.
// Zero at load; set by e_Ini and SetAuth; read by the compiled-set runs.
#pragma once
#include "keyaccess/runs/block_key.h"

namespace qorv_ex {

// A copy taken under the key's mutex, so that a run deciphers a whole set under one key
// even while another thread sets a new one.
keyaccess::runs::DecodeKey stored_decode_key();
void set_stored_decode_key(const keyaccess::runs::DecodeKey& key);

}  // namespace qorv_ex
