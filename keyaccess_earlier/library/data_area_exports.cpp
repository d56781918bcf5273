// The data-area exports. Every range is checked before NT_KEYDRV3 is bound; one hold
// covers all pieces of a transfer.
#include <algorithm>
#include <array>
#include <cstring>

#include "data_area.h"
#include "nt_keydrv3/memory_map.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;

int BReadEx(int offset, int length, unsigned char* buffer, const char* h1, const char* h2, const char* KeyPath) {
  DataRange range;
  if (const int rc = check_range(low16(offset), low16(length), range); rc != 0) return rc;
  if (range.length > 0 && !buffer) return kBadRange;
  const KeyPassword password = key_password(h1, h2);
  return with_device(kDeviceLibraryMissing,
                     [&](const DeviceEntries& e) { return read_pieces(e, range, buffer, password, KeyPath); });
}

int BWriteEx(const unsigned char* buffer, int offset, int length, const char* h1, const char* h2,
             const char* KeyPath) {
  DataRange range;
  if (const int rc = check_range(low16(offset), low16(length), range); rc != 0) return rc;
  if (range.length > 0 && !buffer) return kBadRange;
  const KeyPassword password = key_password(h1, h2);
  return with_device(kDeviceLibraryMissing,
                     [&](const DeviceEntries& e) { return write_pieces(e, range, buffer, password, KeyPath); });
}

int BRead(unsigned char* buffer, int offset, int length, const char* h1, const char* h2) {
  return BReadEx(offset, length, buffer, h1, h2, "");
}

int BWrite(const unsigned char* buffer, int offset, int length, const char* h1, const char* h2) {
  return BWriteEx(buffer, offset, length, h1, h2, "");
}

int ReadString(char* text, int offset, int length, const char* h1, const char* h2, const char* KeyPath) {
  DataRange range;
  if (const int rc = check_range(low16(offset), length, range); rc != 0) return rc;
  if (!text) return kBadRange;
  const KeyPassword password = key_password(h1, h2);
  std::array<std::uint8_t, nt_keydrv3::kDataAreaSize> bytes{};
  const int rc = with_device(kTextDeviceLibraryMissing,
                             [&](const DeviceEntries& e) { return read_pieces(e, range, bytes.data(), password, KeyPath); });
  if (rc != 0) return rc;
  const std::size_t count = strnlen(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(range.length));
  std::memcpy(text, bytes.data(), count);
  text[count] = '\0';
  return 0;
}

int WriteString(const char* text, int offset, const char* h1, const char* h2, const char* KeyPath) {
  if (!text) return kBadRange;
  const std::size_t n = std::strlen(text);
  DataRange range;
  if (const int rc = check_range(low16(offset), static_cast<std::int64_t>(std::min<std::size_t>(n, 0x7FFFFFFF)), range);
      rc != 0)
    return rc;
  const KeyPassword password = key_password(h1, h2);
  const int rc = with_device(kTextDeviceLibraryMissing, [&](const DeviceEntries& e) {
    return write_pieces(e, range, reinterpret_cast<const std::uint8_t*>(text), password, KeyPath);
  });
  return rc != 0 ? rc : range.length;
}
