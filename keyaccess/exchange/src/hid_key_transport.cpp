/*
 * Sends a command to a key and fetches its answer through fixed feature reports. An exchange
 * settles the path, opens the device, sends if there is something to send, and then reads. Each
 * stage has its own error code, and the caller's reply is filled only at the end.
 */
#include "keyaccess/hid_key_transport.h"

#include <array>
#include <cstring>

#include "keyaccess/key_discovery.h"

namespace keyaccess {

namespace {

// Report length from the device's capabilities; reports longer than our buffer are refused
// rather than read past it.
std::size_t usable_report_length(platform::hid::Device& device) {
  std::size_t length = device.feature_report_length();
  return length > kReportBufferSize ? 0 : length;
}

}  // namespace

bool send_key_report(platform::hid::Device& device, const std::uint8_t* command, std::size_t n) {
  std::size_t length = usable_report_length(device);
  // The report ID takes one byte: a 33-byte report carries at most 32 command bytes. A length of 0
  // also stands for a report too long for the buffer.
  if (length == 0 || n + 1 > length) return false;
  std::array<std::uint8_t, kReportBufferSize> report{};
  report[0] = kCommandReportId;
  // Byte 0 of command is skipped, so the caller's buffer must hold n + 1 bytes. The rest of the
  // report stays 0.
  std::memcpy(report.data() + 1, command + 1, n);
  return device.set_feature(report.data(), length);
}

bool receive_key_report(platform::hid::Device& device, std::uint8_t* reply, std::size_t m) {
  std::size_t length = usable_report_length(device);
  // m is held to the buffer and not to the device's report, so asking for more than the device
  // sends is allowed.
  if (length == 0 || m > kReportBufferSize) return false;
  std::array<std::uint8_t, kReportBufferSize> report{};
  report[0] = kAnswerReportId;
  if (!device.get_feature(report.data(), length)) return false;
  std::memcpy(reply, report.data(), m);  // bytes past the report length read as 0
  return true;
}

int HidKeyTransport::exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
                              std::uint8_t* reply, std::size_t m) {
  char found[kKeyPathSize] = {};
  std::string path;
  if (key_path && key_path[0]) {
    // Reads at most kKeyPathSize - 1 characters; a longer path is cut there, not refused.
    path.assign(key_path, strnlen(key_path, kKeyPathSize - 1));
  } else {
    int count = 0;
    if (!enum_key_path(ids_, 0, count, found)) return kNoKey;
    path = found;
  }
  auto device = platform::hid::open(path, platform::hid::Access::ReadWrite);
  if (!device) return kNoKey;
  if (n > 0 && !send_key_report(*device, command, n)) return kSendFailed;
  std::array<std::uint8_t, kReportBufferSize> answer{};
  if (!receive_key_report(*device, answer.data(), m)) return kReceiveFailed;
  device.reset();  // closed before the answer is looked at
  std::memcpy(reply, answer.data(), m);
  return 0;
}

}  // namespace keyaccess
