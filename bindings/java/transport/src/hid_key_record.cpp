#include "jbelmarex/hid_key_record.h"

#include <cstring>
#include <vector>

#include "keyaccess/key_transport.h"

namespace jbelmarex {

std::optional<HidKeyRecord> make_hid_key_record(std::string path,
                                                std::unique_ptr<platform::hid::Device> device) {
  if (!device) return std::nullopt;
  const std::vector<std::uint8_t> ids = device->feature_report_ids();
  const std::size_t length = device->feature_report_length();
  // Two reports are needed to tell the command's from the answer's.
  if (ids.size() < 2 || length < 2 || length > keyaccess::kReportBufferSize) return std::nullopt;
  HidKeyRecord record;
  record.path = std::move(path);
  record.device = std::move(device);
  record.answer_report_id = ids[0];
  record.command_report_id = ids[1];
  record.report_length = length;
  return record;
}

bool send_feature_command(HidKeyRecord& record, const std::uint8_t* command, std::size_t n) {
  if (n + 1 > record.report_length) return false;
  std::uint8_t report[keyaccess::kReportBufferSize] = {};
  report[0] = record.command_report_id;
  if (n > 0) std::memcpy(report + 1, command + 1, n);
  return record.device->set_feature(report, record.report_length);
}

bool receive_feature_reply(HidKeyRecord& record, std::uint8_t* reply, std::size_t m) {
  if (m > keyaccess::kReportBufferSize) return false;
  std::uint8_t report[keyaccess::kReportBufferSize] = {};
  report[0] = record.answer_report_id;
  if (!record.device->get_feature(report, record.report_length)) return false;
  std::memcpy(reply, report, m);
  return true;
}

}  // namespace jbelmarex
