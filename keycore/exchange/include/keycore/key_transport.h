// One command to a key and its answer. The library's own transport is the HID exchange
// (hid_key_transport.h); other deliverables bring theirs and reuse the command layouts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keycore/result_codes.h"

namespace keyaccess {


inline constexpr std::size_t kKeyPathSize = 260;       // with the terminating zero
inline constexpr std::size_t kReportBufferSize = 512;  // longest feature report handled

class KeyTransport {
 public:
  virtual ~KeyTransport() = default;
  // Sends positions 1..n of `command` (position 0 is never sent; n == 0 sends nothing) and
  // reads m reply bytes, r0 being the status. key_path empty or null: the first key.
  // Returns 0, kNoKey, kSendFailed, kReceiveFailed or kKeyLockUnavailable (the key cannot
  // be claimed: nothing was sent); the reply is written only on 0.
  virtual int exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
                       std::uint8_t* reply, std::size_t m) = 0;
};

}  // namespace keyaccess
