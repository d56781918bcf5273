// Stand-in for the master-key library that records every call it gets and whether the
// master-key lock was held at that moment, so that a test sees the sequence of its caller's
// master-key operations. Its "cipher" adds 1 to every byte; one encipher call can be made
// to fail.

#include <cstdint>
#include <string>

#include "platform/named_lock.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string calls;
int encipher_calls = 0;
int failing_encipher_call = 0;  // from 1; 0: none fails

bool lock_is_held() { return platform::named_lock_is_held(platform::kMasterKeyLockName); }

void record(const char* what) {
  calls += what;
  calls += lock_is_held() ? "+ " : "- ";
}

}  // namespace

// The calls since the last reset, each followed by + (lock held) or - (not held).
STANDIN_EXPORT const char* standin_calls() { return calls.c_str(); }

STANDIN_EXPORT void standin_reset(int failing_call) {
  calls.clear();
  encipher_calls = 0;
  failing_encipher_call = failing_call;
}

STANDIN_EXPORT int NT_uOpenDevice() {
  record("open");
  return 0;
}

STANDIN_EXPORT int NT_uGetIDVersion(std::int32_t* id, std::int32_t* version) {
  record("id");
  *id = 0x51A7D;
  *version = 17;
  return 0;
}

STANDIN_EXPORT int NT_Enc_UseCode(std::int32_t, std::int32_t, std::uint8_t* data) {
  record("enc");
  if (++encipher_calls == failing_encipher_call) return -94;
  for (int i = 0; i < 8; ++i) data[i] = static_cast<std::uint8_t>(data[i] + 1);
  return 0;
}
