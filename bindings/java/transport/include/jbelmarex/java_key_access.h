// The Java binding's way to its keys, for the shared HID exchange (keyaccess::HidKeyTransport):
// the first user key as find_key_device finds it, a path accepted only when it opens as a
// user key, and the feature reports that the device itself declares.
#pragma once
#include "keycore/hid_key_transport.h"
#include "keycore/key_identifiers.h"

namespace jbelmarex {

class JavaKeyAccess final : public keyaccess::HidKeyAccess {
 public:
  explicit JavaKeyAccess(keyaccess::KeyIdentifiers ids) : ids_(ids) {}
  std::optional<std::string> first_key_path() override;
  std::optional<OpenedKey> open(const std::string& path) override;

 private:
  keyaccess::KeyIdentifiers ids_;
};

}  // namespace jbelmarex
