// The protected area of clock keys, as the exports and the LAN server reach it.
#pragma once

namespace qorv_ex {

// Changes the password at password_address (28: the write password, 36: the read password;
// other addresses give -81) from the KeyPassword (old1, old2) to (new1, new2), both halves
// under one hold of the key lock. Returns 0, the first half's code (nothing changed), or
// -34 when the second half failed on every try (the key may hold new1 with old2).
int set_key_password(const char* old1, const char* old2, const char* new1, const char* new2,
                     const char* key_path, int password_address);

}  // namespace qorv_ex
