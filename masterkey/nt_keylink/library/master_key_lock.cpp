// Load-time set-up: the master-key lock exists from load to unload of the library, so that
// the callers that load it just before a master-key operation always find it.
#include "platform/named_lock.h"

namespace {

platform::NamedLock& master_key_lock() {
  static platform::NamedLock lock(platform::kMasterKeyLockName);
  return lock;
}

__attribute__((constructor)) void on_load() { master_key_lock(); }

}  // namespace
