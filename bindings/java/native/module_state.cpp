/*
 * Holds the state that the native methods share across threads: the last error, the key transport
 * and the registers of the last run.
 */
#include "module_state.h"

#include <atomic>

#include "jbelmarex/java_key_access.h"
#include "keycore/hid_key_transport.h"

namespace jbelmarex {

namespace {

std::atomic<int> g_last_error{0};

// The key lock exists from load to unload.
__attribute__((constructor)) void on_load() { KeyHold::lock(); }

}  // namespace

keyaccess::KeyTransport& BindingKeyOwner::transport() {
  // Built on first use, and by one thread only even if several arrive together.
  static keyaccess::HidKeyTransport transport(
      std::make_unique<JavaKeyAccess>(keyaccess::user_key_identifiers()));
  return transport;
}

int last_error() { return g_last_error.load(); }
void set_last_error(int code) { g_last_error.store(code); }

// Returns a copy made under the lock, so the four registers belong to the same run.
keyaccess::KeyRegisters KeyRegisterBlock::registers() const {
  std::lock_guard lock(mutex_);
  return registers_;
}

void KeyRegisterBlock::set_registers(const keyaccess::KeyRegisters& registers) {
  std::lock_guard lock(mutex_);
  registers_ = registers;
}

KeyRegisterBlock& key_register_block() {
  static KeyRegisterBlock block;
  return block;
}

}  // namespace jbelmarex
