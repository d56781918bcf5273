// Reads what the system needs from a HID report descriptor: the feature reports, their ids
// and the longest feature report (in bytes, with its report id byte when ids are used).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::hid {

struct FeatureReports {
  std::vector<std::uint8_t> ids;  // in the order the descriptor declares them; {0} without ids
  std::size_t max_length = 0;     // 0 when the descriptor declares no feature report
};

// Never reads outside [data, data + size); a malformed descriptor gives what was read so far.
FeatureReports parse_feature_reports(const std::uint8_t* data, std::size_t size);

}  // namespace platform::hid
