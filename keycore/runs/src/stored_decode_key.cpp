/*
 * Keeps one decode key for the whole process behind a mutex and hands out copies, so a later
 * change does not alter a key already taken.
 */
#include "keycore/runs/stored_decode_key.h"

#include <mutex>

#include "keycore/hex_forms.h"

namespace keyaccess::runs {

namespace {

std::mutex key_mutex;
DecodeKey key_bytes{};

}  // namespace

DecodeKey stored_decode_key() {
  std::lock_guard<std::mutex> lock(key_mutex);
  return key_bytes;
}

void set_stored_decode_key(const DecodeKey& key) {
  std::lock_guard<std::mutex> lock(key_mutex);
  key_bytes = key;
}

void set_stored_decode_key_from_hex(const char* h1, const char* h2) {
  // Converted before the lock is taken.
  DecodeKey key{};
  hex_pair_to_bytes(h1, h2, key.data());
  set_stored_decode_key(key);
}

}  // namespace keyaccess::runs
