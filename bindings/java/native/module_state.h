// Module-wide state of the Java binding, shared by every Java thread and object of the
// process. Each part has its own guard, so that threads calling at once see whole values.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "keycore/runs/block_key.h"
#include "keycore/key_transport.h"
#include "keycore/user_key_hold.h"

namespace jbelmarex {

// The binding as owner of its user-key hold: keys are reached the binding's way.
struct BindingKeyOwner {
  static keyaccess::KeyTransport& transport();
};
using KeyHold = keyaccess::UserKeyHold<BindingKeyOwner>;

// The code of the last method that reports through get_LastError.
int last_error();
void set_last_error(int code);

using DecodeKey = keyaccess::runs::DecodeKey;

// The registers after the last run. (The decode key under which compiled sets are
// deciphered is the library's StoredDecodeKey, keycore/runs/stored_decode_key.h.)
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
