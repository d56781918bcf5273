// The key-access library's process-wide state: the user-key lock and the user key's
// commands over HID that the exports share, and the hold of that lock around them.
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

}  // namespace qorv_ex
