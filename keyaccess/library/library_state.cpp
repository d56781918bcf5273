#include "library_state.h"

#include "keyaccess/hid_key_transport.h"

namespace qorv_ex {

platform::NamedLock& key_lock() {
  static platform::NamedLock lock(platform::kUserKeyLockName);
  return lock;
}

keyaccess::UserKeyCommands& user_key() {
  static keyaccess::HidKeyTransport transport(keyaccess::user_key_identifiers());
  static keyaccess::UserKeyCommands commands(transport);
  return commands;
}

namespace {

// Load-time set-up: the key lock exists from load to unload.
__attribute__((constructor)) void on_load() { key_lock(); }

}  // namespace

}  // namespace qorv_ex
