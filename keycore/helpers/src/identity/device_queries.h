// Queries sent to a block device node. Each opens the node read-only, refuses anything
// that is not a block device, and closes it again; all fail quietly without permission.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keycore/identity/identify_data.h"

namespace keyaccess::identity {

// HDIO_GET_IDENTITY (ATA disks through libata or the IDE layer).
std::optional<IdentifyWords> hdio_identify(const std::string& device);

// IDENTIFY DEVICE, then IDENTIFY PACKET DEVICE, in ATA PASS-THROUGH (16) over SG_IO.
std::optional<IdentifyWords> sg_ata_identify(const std::string& device);

// INQUIRY for vital product data page 0x80 over SG_IO.
std::optional<std::vector<std::uint8_t>> sg_unit_serial_page(const std::string& device);

}  // namespace keyaccess::identity
