#include "module_state.h"

#include <atomic>

#include "jbelmarex/java_hid_transport.h"

namespace jbelmarex {

namespace {

std::atomic<int> g_last_error{0};

// The key lock exists from load to unload.
__attribute__((constructor)) void on_load() { key_lock(); }

}  // namespace

platform::NamedLock& key_lock() {
  static platform::NamedLock lock(kKeyLockName);
  return lock;
}

keyaccess::UserKeyCommands& user_key() {
  static JavaHidTransport transport(keyaccess::user_key_identifiers());
  static keyaccess::UserKeyCommands commands(transport);
  return commands;
}

int last_error() { return g_last_error.load(); }
void set_last_error(int code) { g_last_error.store(code); }

DecodeKey KeyRegisterBlock::decode_key() const {
  std::lock_guard lock(mutex_);
  return decode_key_;
}

void KeyRegisterBlock::set_decode_key(const DecodeKey& key) {
  std::lock_guard lock(mutex_);
  decode_key_ = key;
}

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
