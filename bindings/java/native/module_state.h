// Module-wide state of the Java binding, shared by every Java thread and object of the
// process. Each part has its own guard, so that threads calling at once see whole values.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "keyaccess/runs/block_key.h"
#include "keyaccess/user_key_commands.h"
#include "platform/named_lock.h"

namespace jbelmarex {

// The user-key lock, shared with the key-access library in every process.
platform::NamedLock& key_lock();
// The user key's commands over the shared HID exchange, reaching keys the binding's way.
keyaccess::UserKeyCommands& user_key();

// Runs f with the key lock held and returns its code; nothing runs, and the code says so,
// when the lock cannot be taken.
template <class F>
int hold_key(F&& f) {
  return platform::with_named_lock(key_lock(), std::forward<F>(f));
}

// The code of the last method that reports through get_LastError.
int last_error();
void set_last_error(int code);

using DecodeKey = keyaccess::runs::DecodeKey;

// The registers after the last run. (The decode key under which compiled sets are
// deciphered is the library's StoredDecodeKey, keyaccess/runs/stored_decode_key.h.)
class KeyRegisterBlock {
 public:
  keyaccess::KeyRegisters registers() const;
  void set_registers(const keyaccess::KeyRegisters& registers);

 private:
  mutable std::mutex mutex_;
  keyaccess::KeyRegisters registers_;
};

KeyRegisterBlock& key_register_block();

}  // namespace jbelmarex
