// The frame of every key export: bind NT_KEYDRV3, hold osmer_qorv_ex across the export's
// entry calls, release the lock and free the library on every return.
#pragma once
#include <array>
#include <cstdint>

#include "device_library.h"
#include "platform/named_lock.h"

namespace qorv_ex3 {

platform::NamedLock& device_lock();

// A password or cipher key made of two hexadecimal texts.
using KeyPassword = std::array<std::uint8_t, 8>;
KeyPassword key_password(const char* h1, const char* h2);

// Runs f(entries) in one hold; `unbound` when the binding fails, and
// platform::kKeyLockUnavailable, without a call, when the lock cannot be taken.
template <class F>
int with_device(int unbound, F&& f) {
  DeviceLibrary device;
  if (!device.bound()) return unbound;
  return platform::with_named_lock(device_lock(), [&] { return f(device.entries()); });
}

// Runs f(entries) without taking the lock.
template <class F>
int with_device_unlocked(int unbound, F&& f) {
  DeviceLibrary device;
  if (!device.bound()) return unbound;
  return f(device.entries());
}

}  // namespace qorv_ex3
