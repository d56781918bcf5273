// The StoredDecodeKey: the key under which a library has compiled sets deciphered. Zero at
// load; one per process and library (each library links its own copy of this code).
#pragma once
#include "keycore/runs/block_key.h"

namespace keyaccess::runs {

// A copy taken under a mutex, so that a run deciphers a whole set under one key even while
// another thread sets a new one.
DecodeKey stored_decode_key();
void set_stored_decode_key(const DecodeKey& key);
// The KeyPassword of two hexadecimal texts.
void set_stored_decode_key_from_hex(const char* h1, const char* h2);

}  // namespace keyaccess::runs
