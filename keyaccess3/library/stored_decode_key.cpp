/*
 * Holds one key for the process, zero at first; getter and setter share a mutex, so readers never
 * get a mix of two keys.
 */
#include "stored_decode_key.h"

#include <mutex>

namespace qorv_ex3 {
namespace {

std::mutex key_mutex;
keyaccess::runs::DecodeKey key_bytes{};

}  // namespace

keyaccess::runs::DecodeKey stored_decode_key() {
  std::lock_guard<std::mutex> lock(key_mutex);
  return key_bytes;
}

void set_stored_decode_key(const keyaccess::runs::DecodeKey& key) {
  std::lock_guard<std::mutex> lock(key_mutex);
  key_bytes = key;
}

}  // namespace qorv_ex3
