/*
 * Picks one identity text from what a DiskIdentitySource offers. hard_drive_id prefers a serial
 * from the drives' identify words and falls back to the unit serial page, while logic_id writes
 * the volume serial in hexadecimal. uid tries them in that order and fits the first result into a
 * fixed-size array.
 */
#include "keycore/identity/disk_identity.h"

#include <algorithm>
#include <cstdio>

#include "keycore/identity/unit_serial_page.h"

namespace keyaccess::identity {
namespace {

bool is_usable(const std::string& text) {
  return !text.empty() && static_cast<unsigned char>(text.front()) < 0x80;
}

}  // namespace

DriveId hard_drive_id(DiskIdentitySource& source) {
  SerialCollector collector;
  // The visitor returns false to stop, so the walk ends at the first fixed drive.
  source.for_each_drive([&](const IdentifyWords& words) { return !collector.add_drive(words); });

  std::string serial = collector.serial();
  if (!is_usable(serial)) {
    std::string text;
    if (auto page = source.unit_serial_page()) text = unit_serial_page_text(*page);
    const bool found = is_usable(text);
    return {found, std::move(text)};
  }
  serial.erase(0, serial.find_first_not_of(' '));
  return {true, std::move(serial)};
}

std::optional<std::string> logic_id(DiskIdentitySource& source) {
  const auto serial = source.volume_serial();
  if (!serial) return std::nullopt;
  char text[9];
  // There are no leading zeros: 0x1F gives "1f".
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(*serial));
  return std::string(text);
}

std::optional<std::array<char, kUidSize>> uid(DiskIdentitySource& source) {
  std::string text;
  if (auto drive = hard_drive_id(source); drive.found) {
    text = std::move(drive.text);
  } else if (auto volume = logic_id(source)) {
    text = std::move(*volume);
  } else {
    return std::nullopt;
  }
  std::array<char, kUidSize> id{};
  // Short text is followed by zeros; text that fills the array has no terminator.
  std::copy_n(text.begin(), std::min(text.size(), kUidSize), id.begin());
  return id;
}

}  // namespace keyaccess::identity
