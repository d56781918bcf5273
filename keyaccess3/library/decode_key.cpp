/*
 * Keeps the process's key behind a mutex, copying all eight bytes under it so no reader sees half
 * an update.
 */
#include "decode_key.h"

#include <mutex>

namespace qorv_ex3 {
namespace {

std::mutex key_mutex;
DecodeKeyBytes key_bytes{};

}  // namespace

DecodeKeyBytes stored_decode_key() {
  std::lock_guard<std::mutex> lock(key_mutex);
  return key_bytes;
}

void set_stored_decode_key(const DecodeKeyBytes& key) {
  std::lock_guard<std::mutex> lock(key_mutex);
  key_bytes = key;
}

}  // namespace qorv_ex3
