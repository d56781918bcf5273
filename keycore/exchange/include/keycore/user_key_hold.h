// The user key as one deliverable holds it: the user-key lock, shared by name with every
// other deliverable and process, and the key's commands over the deliverable's own transport.
// Each deliverable instantiates it with its own Owner, a type that gives
// `static KeyTransport& transport();`, so that each has one lock object and one set of
// commands of its own.
#pragma once
#include <utility>

#include "keycore/user_key_commands.h"
#include "platform/named_lock.h"

namespace keyaccess {

template <class Owner>
class UserKeyHold {
 public:
  static platform::NamedLock& lock() {
    // Every exchange claims the key, which orders the processes also without a lock folder.
    static platform::NamedLock lock(platform::kUserKeyLockName, platform::WithoutFolder::ClaimTheKeyOnly);
    return lock;
  }

  static UserKeyCommands& commands() {
    static UserKeyCommands commands(Owner::transport());
    return commands;
  }

  // Runs f with the lock held and returns its code; nothing runs, and the code says so, when
  // the lock cannot be taken.
  template <class F>
  static int hold(F&& f) {
    return platform::with_named_lock(lock(), std::forward<F>(f));
  }
};

}  // namespace keyaccess
