// Disk and volume identity as Linux offers it: whole disks listed in sysfs, each asked for
// IDENTIFY data (HDIO_GET_IDENTITY, else ATA PASS-THROUGH over SG_IO where permitted) or,
// failing that, for the serial that sysfs shows; the unit serial page of the disk that
// holds the system volume; and the system volume's filesystem id.
#pragma once
#include <string>

#include "keycore/identity/disk_identity_source.h"

namespace keyaccess::identity {

class LinuxDiskIdentitySource final : public DiskIdentitySource {
 public:
  struct Roots {
    std::string sysfs = "/sys";
    std::string dev = "/dev";
    std::string volume = "/";  // a path on the system volume
  };

  LinuxDiskIdentitySource() = default;
  explicit LinuxDiskIdentitySource(Roots roots) : roots_(std::move(roots)) {}

  void for_each_drive(const std::function<bool(const IdentifyWords&)>& visit) override;
  std::optional<std::vector<std::uint8_t>> unit_serial_page() override;
  std::optional<std::uint32_t> volume_serial() override;

 private:
  Roots roots_;
};

}  // namespace keyaccess::identity
