#include "data_area.h"

#include <algorithm>

#include "nt_keydrv3/memory_map.h"
#include "keyaccess_earlier/result_codes.h"

namespace qorv_ex3 {
namespace {

constexpr std::int32_t kReadPiece = 19;
constexpr std::int32_t kWritePiece = 6;

template <class Transfer>
int in_pieces(const DataRange& range, std::int32_t piece, Transfer&& transfer) {
  for (std::int32_t done = 0; done < range.length; done += piece) {
    const std::int32_t count = std::min(piece, range.length - done);
    const int rc = transfer(nt_keydrv3::kDataAreaAddress + range.offset + done, done, count);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

std::int32_t low16(std::int32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }

int check_range(std::int64_t offset, std::int64_t length, DataRange& range) {
  if (offset < 0 || length < 0 || offset + length > nt_keydrv3::kDataAreaSize) return kBadRange;
  range = {static_cast<std::int32_t>(offset), static_cast<std::int32_t>(length)};
  return 0;
}

int read_pieces(const DeviceEntries& e, const DataRange& range, std::uint8_t* buffer,
                const KeyPassword& password, const char* key_path) {
  return in_pieces(range, kReadPiece, [&](std::int32_t address, std::int32_t at, std::int32_t count) {
    return e.read(buffer + at, address, count, password.data(), key_path);
  });
}

int write_pieces(const DeviceEntries& e, const DataRange& range, const std::uint8_t* buffer,
                 const KeyPassword& password, const char* key_path) {
  return in_pieces(range, kWritePiece, [&](std::int32_t address, std::int32_t at, std::int32_t count) {
    return e.write(buffer + at, address, count, password.data(), key_path);
  });
}

int read_data_area_bytes(const DataRange& range, std::uint8_t* buffer, const KeyPassword& password,
                         const char* key_path) {
  return with_device_unlocked(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    return e.read(buffer, nt_keydrv3::kDataAreaAddress + range.offset, range.length, password.data(), key_path);
  });
}

}  // namespace qorv_ex3
