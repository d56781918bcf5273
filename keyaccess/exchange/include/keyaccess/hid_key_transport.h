// The key exchange over HID feature reports: report 2 out, report 1 back, the device opened
// before and closed after every command.
#pragma once
#include "keyaccess/key_identifiers.h"
#include "keyaccess/key_transport.h"
#include "platform/hid.h"

namespace keyaccess {

inline constexpr std::uint8_t kCommandReportId = 2;
inline constexpr std::uint8_t kAnswerReportId = 1;

bool send_key_report(platform::hid::Device& device, const std::uint8_t* command, std::size_t n);
bool receive_key_report(platform::hid::Device& device, std::uint8_t* reply, std::size_t m);

class HidKeyTransport final : public KeyTransport {
 public:
  explicit HidKeyTransport(KeyIdentifiers ids) : ids_(ids) {}
  int exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
               std::uint8_t* reply, std::size_t m) override;

 private:
  KeyIdentifiers ids_;
};

}  // namespace keyaccess
