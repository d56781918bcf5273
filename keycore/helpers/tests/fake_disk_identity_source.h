// A disk identity source whose drives, serial page and volume serial a test sets.
#pragma once
#include <string_view>

#include "keycore/identity/disk_identity_source.h"

namespace keyaccess::testing {

// A drive whose 20-character serial field is given exactly (blanks and all).
inline identity::IdentifyWords drive(std::string_view serial_field, bool fixed) {
  return identity::identify_words_for_serial(serial_field, fixed);
}

class FakeDiskIdentitySource : public identity::DiskIdentitySource {
 public:
  std::vector<identity::IdentifyWords> drives;
  std::optional<std::vector<std::uint8_t>> page;
  std::optional<std::uint32_t> volume;
  int drives_probed = 0;

  void for_each_drive(const std::function<bool(const identity::IdentifyWords&)>& visit) override {
    for (const auto& words : drives) {
      ++drives_probed;
      if (!visit(words)) return;
    }
  }
  std::optional<std::vector<std::uint8_t>> unit_serial_page() override { return page; }
  std::optional<std::uint32_t> volume_serial() override { return volume; }

  // A unit serial page holding text.
  void set_page_text(std::string_view text) {
    page = std::vector<std::uint8_t>{0x00, 0x80, 0x00, static_cast<std::uint8_t>(text.size())};
    page->insert(page->end(), text.begin(), text.end());
  }
};

}  // namespace keyaccess::testing
