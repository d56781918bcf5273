/*
 * Walks the items of a HID report descriptor once, front to back, and adds up the bits of the
 * Feature items per report id. Size, count and id are running state that a Feature item takes as
 * it stands, so the order of the items decides the result. The sums become byte lengths only at
 * the end, since one report can be spread over several Feature items.
 */
#include "hid_report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform::hid {

namespace {

struct Globals {
  std::uint32_t report_size = 0;
  std::uint32_t report_count = 0;
  std::uint8_t report_id = 0;
};

// Little-endian: the bytes 34 12 give 0x1234, and an item without data gives 0.
std::uint32_t item_value(const std::uint8_t* p, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

FeatureReports parse_feature_reports(const std::uint8_t* data, std::size_t size) {
  Globals globals;
  std::vector<Globals> stack;
  std::map<std::uint8_t, std::uint64_t> bits;  // feature bits per report id
  std::vector<std::uint8_t> order;

  std::size_t i = 0;
  while (i < size) {
    std::uint8_t prefix = data[i];
    if (prefix == 0xFE) {  // long item: skip its data
      if (i + 2 >= size) break;
      i += 3 + data[i + 1];
      continue;
    }
    static constexpr std::size_t kSizes[4] = {0, 1, 2, 4};
    std::size_t n = kSizes[prefix & 3];
    if (i + 1 + n > size) break;
    std::uint32_t value = item_value(data + i + 1, n);
    // Clears the two size bits, so a case matches whatever the length of the item's data.
    std::uint8_t tag_type = prefix & 0xFC;
    switch (tag_type) {
      case 0x74: globals.report_size = value; break;
      case 0x94: globals.report_count = value; break;
      case 0x84:
        globals.report_id = std::uint8_t(value);
        break;
      case 0xA4: stack.push_back(globals); break;
      case 0xB4:
        // A pop with nothing pushed leaves the current state as it is.
        if (!stack.empty()) {
          globals = stack.back();
          stack.pop_back();
        }
        break;
      case 0xB0: {  // Feature main item
        std::uint64_t add = std::uint64_t(globals.report_size) * globals.report_count;
        // The map sorts by id, so the order of first appearance is kept apart from it.
        if (!bits.count(globals.report_id)) order.push_back(globals.report_id);
        bits[globals.report_id] += add;
        break;
      }
      default: break;
    }
    i += 1 + n;
  }

  FeatureReports result;
  result.ids = order;
  for (auto& [id, count] : bits) {
    // The report buffer always starts with the id byte, 0 when the device uses no ids.
    std::size_t bytes = std::size_t((count + 7) / 8) + 1;
    // Nine feature bits give (9 + 7) / 8 = 2 bytes, plus the id byte: 3.
    result.max_length = std::max(result.max_length, bytes);
  }
  return result;
}

}  // namespace platform::hid
