/*
 * Moves strings, byte runs and slot keys through the caller's byte function, one address per call,
 * and passes on the first non-zero code. The string functions check their upper bound before the
 * first exchange. Slot keys go through read_key_bytes, which has no bound of its own, and are
 * reordered after all eight bytes have arrived.
 */
#include "keycore/memory_strings.h"

#include <cstring>

namespace keyaccess {

int read_memory_string(const ReadKeyByte& read, char* out, std::int16_t address, int length) {
  // The full length counts: a long length never wraps back into range.
  const std::int64_t end = std::int64_t(address) + length;
  // 500 + 11 = 511 passes and reads up to 510; 500 + 12 is refused. A negative address is left to
  // the byte function.
  if (end > kStringEnd) return kStringOutOfRange;
  std::size_t used = 0;
  // Terminated before the loop, so a length of 0 or less, or a failure at the first byte, leaves
  // an empty text.
  out[0] = '\0';
  for (std::int64_t at = address; at < end; ++at) {
    std::uint8_t value = 0;
    if (int rc = read(std::int16_t(at), value)) return rc;
    if (value == 0) continue;
    out[used++] = char(value);
    out[used] = '\0';
  }
  return 0;
}

int write_memory_string(const WriteKeyByte& write, const char* text, std::int16_t address) {
  const std::size_t length = std::strlen(text);
  if (std::int64_t(address) + std::int64_t(length) > kStringEnd) return kStringOutOfRange;
  for (std::size_t i = 0; i < length; ++i)
    if (int rc = write(std::int16_t(address + std::int64_t(i)), std::uint8_t(text[i]))) return rc;
  return int(length);
}

int read_key_bytes(const ReadKeyByte& read, std::int16_t address, std::uint8_t* out, int n) {
  for (int k = 0; k < n; ++k)
    if (int rc = read(std::int16_t(address + k), out[k])) return rc;
  return 0;
}

int read_slot_key(const ReadKeyByte& read, int slot, SlotKey& key) {
  if (!slot_in_range(slot)) return kSlotOutOfRange;
  // Read into a local first, so a failure midway leaves the caller's key as it was.
  std::uint8_t bytes[8];
  if (int rc = read_key_bytes(read, std::int16_t(8 * slot), bytes, 8)) return rc;
  key = runs::decode_key_from_memory(bytes);
  return 0;
}

}  // namespace keyaccess
