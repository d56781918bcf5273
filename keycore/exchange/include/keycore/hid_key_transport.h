// The key exchange over HID feature reports: the key found when no path is given, opened
// before and closed after every command, claimed (platform/key_claim.h) for the command or
// for the caller's hold of the key lock, the command sent in one feature report and the
// answer read in another. Deliverables differ only in how they find and open their keys and
// in which reports they use (HidKeyAccess); the exchange itself is this one.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "keycore/key_identifiers.h"
#include "keycore/key_transport.h"
#include "platform/hid.h"

namespace keyaccess {

inline constexpr std::uint8_t kCommandReportId = 2;
inline constexpr std::uint8_t kAnswerReportId = 1;

// The feature reports in which one device takes commands and gives answers.
struct KeyReports {
  std::uint8_t command_id = kCommandReportId;
  std::uint8_t answer_id = kAnswerReportId;
  std::size_t length = 0;  // with the report id; 0 when the capabilities are unknown
};

// Positions 1..n of `command` in the command report, the rest of the report zero. False
// when the report cannot hold them, or its length is unknown or longer than we handle.
bool send_key_report(platform::hid::Device& device, const KeyReports& reports,
                     const std::uint8_t* command, std::size_t n);
// The answer report into reply[0..m-1]; bytes past the device's report read as 0.
bool receive_key_report(platform::hid::Device& device, const KeyReports& reports,
                        std::uint8_t* reply, std::size_t m);

// How a deliverable finds and opens its keys.
class HidKeyAccess {
 public:
  struct OpenedKey {
    std::unique_ptr<platform::hid::Device> device;
    KeyReports reports;
  };

  virtual ~HidKeyAccess() = default;
  // The path of the first key, or nullopt when there is none.
  virtual std::optional<std::string> first_key_path() = 0;
  // The key at `path` opened for one exchange, or nullopt when it does not open as a key.
  virtual std::optional<OpenedKey> open(const std::string& path) = 0;
};

// The key-access library's way: the first key by enum_key_path (with the registry
// fallback), a path opened read-write as it is given, commands in report 2 and answers in
// report 1 whatever the device declares.
class FixedReportKeyAccess final : public HidKeyAccess {
 public:
  explicit FixedReportKeyAccess(KeyIdentifiers ids) : ids_(ids) {}
  std::optional<std::string> first_key_path() override;
  std::optional<OpenedKey> open(const std::string& path) override;

 private:
  KeyIdentifiers ids_;
};

class HidKeyTransport final : public KeyTransport {
 public:
  // The key-access library's own transport (FixedReportKeyAccess).
  explicit HidKeyTransport(KeyIdentifiers ids);
  explicit HidKeyTransport(std::unique_ptr<HidKeyAccess> access) : access_(std::move(access)) {}
  int exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
               std::uint8_t* reply, std::size_t m) override;

 private:
  std::unique_ptr<HidKeyAccess> access_;
};

}  // namespace keyaccess
