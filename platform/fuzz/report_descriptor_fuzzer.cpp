// Any byte string as a HID report descriptor: the parser must never read outside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hid_report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that a read past the end is caught.
  std::vector<std::uint8_t> copy(data, data + size);
  platform::hid::parse_feature_reports(copy.data(), copy.size());
  return 0;
}
