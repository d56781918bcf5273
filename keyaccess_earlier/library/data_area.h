// Transfers between a caller's buffer and the data area: ranges checked before the device
// library is bound, reads in pieces of 19 bytes and writes in pieces of 6.
#pragma once
#include <cstdint>

#include "device_frame.h"

namespace qorv_ex3 {

struct DataRange {
  std::int32_t offset = 0;
  std::int32_t length = 0;
};

// The low 16 bits of an offset or length argument, as a signed value.
std::int32_t low16(std::int32_t value);

// kBadRange when offset or length is negative or the range passes offset 485; else 0 with
// range set. Nothing below the data area or past it is ever addressed.
int check_range(std::int64_t offset, std::int64_t length, DataRange& range);

// Called inside the hold; the first failing piece's code is returned.
int read_pieces(const DeviceEntries& e, const DataRange& range, std::uint8_t* buffer,
                const KeyPassword& password, const char* key_path);
int write_pieces(const DeviceEntries& e, const DataRange& range, const std::uint8_t* buffer,
                 const KeyPassword& password, const char* key_path);

// One Read of data-area bytes with its own binding, without the lock: the decode key and
// the slot keys. The caller checks the range.
int read_data_area_bytes(const DataRange& range, std::uint8_t* buffer, const KeyPassword& password,
                         const char* key_path);

}  // namespace qorv_ex3
