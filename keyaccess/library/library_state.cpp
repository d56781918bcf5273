#include "library_state.h"

#include "keycore/hid_key_transport.h"

namespace qorv_ex {

keyaccess::KeyTransport& LibraryKeyOwner::transport() {
  static keyaccess::HidKeyTransport transport(keyaccess::user_key_identifiers());
  return transport;
}

namespace {

// Load-time set-up: the key lock exists from load to unload.
__attribute__((constructor)) void on_load() { KeyHold::lock(); }

}  // namespace

}  // namespace qorv_ex
