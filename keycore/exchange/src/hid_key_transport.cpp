#include "keycore/hid_key_transport.h"

#include <array>
#include <cstring>

#include "keycore/key_discovery.h"
#include "platform/key_claim.h"

namespace keyaccess {

namespace {

// Reports longer than our buffer are refused rather than read past it.
bool usable(const KeyReports& reports) {
  return reports.length > 0 && reports.length <= kReportBufferSize;
}

}  // namespace

bool send_key_report(platform::hid::Device& device, const KeyReports& reports,
                     const std::uint8_t* command, std::size_t n) {
  if (!usable(reports) || n + 1 > reports.length) return false;
  std::array<std::uint8_t, kReportBufferSize> report{};
  report[0] = reports.command_id;
  if (n > 0) std::memcpy(report.data() + 1, command + 1, n);
  return device.set_feature(report.data(), reports.length);
}

bool receive_key_report(platform::hid::Device& device, const KeyReports& reports,
                        std::uint8_t* reply, std::size_t m) {
  if (!usable(reports) || m > kReportBufferSize) return false;
  std::array<std::uint8_t, kReportBufferSize> report{};
  report[0] = reports.answer_id;
  if (!device.get_feature(report.data(), reports.length)) return false;
  std::memcpy(reply, report.data(), m);  // bytes past the report length read as 0
  return true;
}

std::optional<std::string> FixedReportKeyAccess::first_key_path() {
  char found[kKeyPathSize] = {};
  int count = 0;
  if (!enum_key_path(ids_, 0, count, found)) return std::nullopt;
  return std::string(found);
}

std::optional<HidKeyAccess::OpenedKey> FixedReportKeyAccess::open(const std::string& path) {
  // A path is cut to what a KeyPath buffer holds.
  auto device = platform::hid::open(path.substr(0, kKeyPathSize - 1), platform::hid::Access::ReadWrite);
  if (!device) return std::nullopt;
  const std::size_t length = device->feature_report_length();
  return OpenedKey{std::move(device), KeyReports{kCommandReportId, kAnswerReportId, length}};
}

HidKeyTransport::HidKeyTransport(KeyIdentifiers ids)
    : access_(std::make_unique<FixedReportKeyAccess>(ids)) {}

int HidKeyTransport::exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
                              std::uint8_t* reply, std::size_t m) {
  std::optional<std::string> path;
  if (key_path && key_path[0])
    path.emplace(key_path, strnlen(key_path, kKeyPathSize));
  else
    path = access_->first_key_path();
  if (!path) return kNoKey;
  auto key = access_->open(*path);
  if (!key) return kNoKey;
  // Inside a hold of the key lock, the key stays claimed until the hold ends.
  const platform::KeyClaim claim(key->device->key_lock_file());
  if (!claim.held()) return kKeyLockUnavailable;
  if (n > 0 && !send_key_report(*key->device, key->reports, command, n)) return kSendFailed;
  std::array<std::uint8_t, kReportBufferSize> answer{};
  if (!receive_key_report(*key->device, key->reports, answer.data(), m)) return kReceiveFailed;
  key.reset();  // closed before the answer is looked at
  std::memcpy(reply, answer.data(), m);
  return 0;
}

}  // namespace keyaccess
