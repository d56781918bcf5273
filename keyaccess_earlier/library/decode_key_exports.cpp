// e_Ini and SetAuth: the decode key from the data area or from two hexadecimal texts.
#include "data_area.h"
#include "keycore/runs/decode_key.h"
#include "keycore/runs/stored_decode_key.h"
#include "qorv_ex3.h"

using namespace qorv_ex3;

int e_Ini(const char* h1, const char* h2, const char* KeyPath) {
  std::uint8_t bytes[8] = {};
  const int rc = read_data_area_bytes({0, 8}, bytes, key_password(h1, h2), KeyPath);
  // A failed read leaves the decode key as it was.
  if (rc != 0) return rc;
  keyaccess::runs::set_stored_decode_key(keyaccess::runs::decode_key_from_memory(bytes));
  return 0;
}

void SetAuth(const char* h1, const char* h2) { keyaccess::runs::set_stored_decode_key_from_hex(h1, h2); }
