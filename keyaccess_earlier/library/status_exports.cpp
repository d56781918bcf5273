// The status byte and its eight lamps.
#include "device_frame.h"
#include "nt_keydrv3/memory_map.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;

namespace {

// ReadStatus takes no password; the status byte is read without one.
constexpr KeyPassword kNoPassword{};

// Read and write are two exports, each with its own binding and hold: another process may
// change the byte in between.
int set_lamp(int lamp, int on, const char* h1, const char* h2, const char* KeyPath) {
  unsigned char status = 0;
  const int rc = ReadStatus(&status, KeyPath);
  if (rc != 0) return rc;
  // Lamps count from 1 and bits from 0, so lamp 3 is 1 << 2 = 0x04.
  const unsigned char bit = static_cast<unsigned char>(1u << (lamp - 1));
  // A nonzero on sets the bit, zero clears it, and the other seven keep their state: 0x05 with
  // lamp 3 off becomes 0x01. ~bit is an int with its high bits set, hence the cast back to one
  // byte.
  status = static_cast<unsigned char>(on ? status | bit : status & ~bit);
  return WriteStatus(status, h1, h2, KeyPath);
}

int get_lamp(int lamp, const char* KeyPath) {
  unsigned char status = 0;
  // A failed read gives 1, the same value as a set bit; callers who need the error code must use
  // ReadStatus.
  if (ReadStatus(&status, KeyPath) != 0) return 1;
  // For lamp 8 and status 0x80 this is 0x80 >> 7 = 1.
  return (status >> (lamp - 1)) & 1;
}

}  // namespace

int ReadStatus(unsigned char* status, const char* KeyPath) {
  if (!status) return kBadRange;
  std::uint8_t byte = 0;
  const int rc = with_device(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    return e.read(&byte, nt_keydrv3::kStatusAddress, 1, kNoPassword.data(), KeyPath);
  });
  // Written on success only; set_lamp relies on the code, not on the byte, to know whether it may
  // go on.
  if (rc == 0) *status = byte;
  return rc;
}

int WriteStatus(int status, const char* h1, const char* h2, const char* KeyPath) {
  const KeyPassword password = key_password(h1, h2);
  // Only the low eight bits reach the key: 0x1FF is written as 0xFF.
  const std::uint8_t byte = static_cast<std::uint8_t>(status);
  return with_device(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    return e.write(&byte, nt_keydrv3::kStatusAddress, 1, password.data(), KeyPath);
  });
}

int OffLamb(const char* h1, const char* h2, const char* KeyPath) {
  const KeyPassword password = key_password(h1, h2);
  return with_device(kDeviceLibraryMissing,
                     [&](const DeviceEntries& e) { return e.off_lamb(password.data(), KeyPath); });
}

// Pasting n into the names needs a literal digit, so the lamp number is fixed at compile time.
// With 1 to 8 below, the shifts in set_lamp and get_lamp stay within 0 to 7.
#define QORV_EX3_LAMP(n)                                                                 \
  int SetLamb_##n(int on, const char* h1, const char* h2, const char* KeyPath) {         \
    return set_lamp(n, on, h1, h2, KeyPath);                                             \
  }                                                                                      \
  int GetLamb_##n(const char* KeyPath) { return get_lamp(n, KeyPath); }

QORV_EX3_LAMP(1)
QORV_EX3_LAMP(2)
QORV_EX3_LAMP(3)
QORV_EX3_LAMP(4)
QORV_EX3_LAMP(5)
QORV_EX3_LAMP(6)
QORV_EX3_LAMP(7)
QORV_EX3_LAMP(8)
