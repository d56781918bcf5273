#include "jbelmarex/hid_key_record.h"

#include <vector>

namespace jbelmarex {

std::optional<HidKeyRecord> make_hid_key_record(std::unique_ptr<platform::hid::Device> device) {
  if (!device) return std::nullopt;
  const std::vector<std::uint8_t> ids = device->feature_report_ids();
  const std::size_t length = device->feature_report_length();
  // Two reports are needed to tell the command's from the answer's.
  if (ids.size() < 2 || length < 2 || length > keyaccess::kReportBufferSize) return std::nullopt;
  return HidKeyRecord{std::move(device), keyaccess::KeyReports{ids[1], ids[0], length}};
}

}  // namespace jbelmarex
