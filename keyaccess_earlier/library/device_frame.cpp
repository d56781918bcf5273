#include "device_frame.h"

#include "keycore/hex_forms.h"

namespace qorv_ex3 {

platform::NamedLock& device_lock() {
  static platform::NamedLock lock(platform::kEarlierKeyLockName);
  return lock;
}

KeyPassword key_password(const char* h1, const char* h2) {
  KeyPassword password{};
  keyaccess::hex_pair_to_bytes(h1, h2, password.data());
  return password;
}

namespace {

// The lock exists from load to unload.
__attribute__((constructor)) void on_load() { device_lock(); }

}  // namespace

}  // namespace qorv_ex3
