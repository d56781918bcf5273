// The Java binding's own way to a user key: the key found and opened for each command,
// the command sent in the device's second feature report and the answer read in its first.
#pragma once
#include "keyaccess/key_identifiers.h"
#include "keyaccess/key_transport.h"

namespace jbelmarex {

class JavaHidTransport final : public keyaccess::KeyTransport {
 public:
  explicit JavaHidTransport(keyaccess::KeyIdentifiers ids) : ids_(ids) {}
  // key_path empty or null: the first user key. A path that does not open as a user key
  // gives kNoKey.
  int exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
               std::uint8_t* reply, std::size_t m) override;

 private:
  keyaccess::KeyIdentifiers ids_;
};

}  // namespace jbelmarex
