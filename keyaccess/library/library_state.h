// Module-wide state of the key-access library and the frame every key export follows:
// forward to the LAN server when the process is its client, otherwise hold the key lock
// around the export's device commands.
#pragma once
#include "keyaccess/user_key_commands.h"
#include "platform/named_lock.h"

namespace qorv_ex {

platform::NamedLock& key_lock();
keyaccess::UserKeyCommands& user_key();

// Runs f with the key lock held and returns its code; nothing runs, and the code says so,
// when the lock cannot be taken.
template <class F>
int hold_key(F&& f) {
  return platform::with_named_lock(key_lock(), std::forward<F>(f));
}

// Issues a device command up to three times while it fails; the last code stands.
template <class F>
int with_tries(F&& f) {
  int rc = 0;
  for (int attempt = 0; attempt < 3; ++attempt)
    if ((rc = f()) == 0) break;
  return rc;
}

}  // namespace qorv_ex
