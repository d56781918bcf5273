// How one kind of key is recognised among the HID devices.
#pragma once
#include <cstdint>
#include <string>

namespace keyaccess {

struct KeyIdentifiers {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  bool registry_fallback = false;  // look in the device-class registry when the list fails
};

KeyIdentifiers user_key_identifiers();
KeyIdentifiers master_key_identifiers();

// "HID#Vid_xxxx&Pid_xxxx", as device-class registry entries name the key's interfaces.
std::string hardware_id_text(const KeyIdentifiers& ids);

}  // namespace keyaccess
