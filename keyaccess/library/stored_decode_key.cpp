/*
 * Keeps the process's one decode key behind a mutex; reads and writes copy it whole, so no thread
 * sees a half-changed key.
 */
#include "stored_decode_key.h"

#include <mutex>

namespace qorv_ex {

namespace {

std::mutex decode_key_mutex;
keyaccess::runs::DecodeKey decode_key{};

}  // namespace

keyaccess::runs::DecodeKey stored_decode_key() {
  std::lock_guard<std::mutex> guard(decode_key_mutex);
  return decode_key;
}

void set_stored_decode_key(const keyaccess::runs::DecodeKey& key) {
  std::lock_guard<std::mutex> guard(decode_key_mutex);
  decode_key = key;
}

}  // namespace qorv_ex
