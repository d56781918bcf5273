// Disk serial, volume serial and the 16-byte identity built from them.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "keycore/identity/disk_identity_source.h"

namespace keyaccess::identity {

inline constexpr std::size_t kDriveIdMaxLength = 255;  // characters, before the zero
inline constexpr std::size_t kUidSize = 16;

struct DriveId {
  bool found = false;  // a usable disk serial
  std::string text;    // the serial, else what the serial page gave (possibly empty)
};

// The serial of the first accepted drive, leading blanks removed; when there is none
// (or it starts with a byte of 0x80 or above), the text of the unit serial page.
DriveId hard_drive_id(DiskIdentitySource& source);

// The volume serial as lower-case hexadecimal without leading zeros.
std::optional<std::string> logic_id(DiskIdentitySource& source);

// The first 16 characters of the disk serial, else of the volume serial, zero-padded.
std::optional<std::array<char, kUidSize>> uid(DiskIdentitySource& source);

}  // namespace keyaccess::identity
