// The key-access library's process-wide state: the user-key hold that its exports share
// (the user-key lock, and the user key's commands over HID).
#pragma once
#include "keycore/key_transport.h"
#include "keycore/user_key_hold.h"

namespace qorv_ex {

// The library as owner of its user-key hold: keys are reached through hidapi.
struct LibraryKeyOwner {
  static keyaccess::KeyTransport& transport();
};
using KeyHold = keyaccess::UserKeyHold<LibraryKeyOwner>;

}  // namespace qorv_ex
