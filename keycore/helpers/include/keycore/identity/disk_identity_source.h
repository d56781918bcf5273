// Where the identities of the computer come from: the drives that answer IDENTIFY, the
// unit serial number page of the system disk and the serial of the system volume.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "keycore/identity/identify_data.h"

namespace keyaccess::identity {

class DiskIdentitySource {
 public:
  virtual ~DiskIdentitySource() = default;

  // Calls visit with the IDENTIFY data of each drive that answers, in probing order,
  // and stops early when visit returns false.
  virtual void for_each_drive(const std::function<bool(const IdentifyWords&)>& visit) = 0;

  // The unit serial number page (vital product data page 0x80) of the disk holding the
  // system volume, as returned by INQUIRY; nullopt when it cannot be had.
  virtual std::optional<std::vector<std::uint8_t>> unit_serial_page() = 0;

  // The serial number of the system volume; nullopt when the query fails.
  virtual std::optional<std::uint32_t> volume_serial() = 0;
};

}  // namespace keyaccess::identity
