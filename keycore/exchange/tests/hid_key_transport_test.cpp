// The HID framing of one exchange.
#include "keycore/hid_key_transport.h"

#include <gtest/gtest.h>

#include <vector>

namespace keyaccess {
namespace {

// Stands in for a key of a chosen report length. It keeps the last report sent and the id it was
// asked for, and both transfers succeed, so a false result in these tests comes from the framing
// functions themselves.
class FakeDevice : public platform::hid::Device {
 public:
  explicit FakeDevice(std::size_t length) : length_(length) {}
  bool attributes(std::uint16_t&, std::uint16_t&) override { return false; }
  std::size_t feature_report_length() override { return length_; }
  std::vector<std::uint8_t> feature_report_ids() override { return {1, 2}; }
  bool set_feature(const std::uint8_t* report, std::size_t length) override {
    sent.assign(report, report + length);
    return true;
  }
  bool get_feature(std::uint8_t* report, std::size_t length) override {
    read_with_id = report[0];
    // Overwrites the id too, hence the copy taken first. Each byte tells its own index, which
    // shows any shift in the reply.
    for (std::size_t i = 0; i < length; ++i) report[i] = std::uint8_t(0xA0 + i);
    return true;
  }
  platform::files::LockFileName key_lock_file() override { return {}; }  // framing only: never exchanges
  std::vector<std::uint8_t> sent;
  int read_with_id = -1;

 private:
  std::size_t length_;
};

TEST(HidKeyTransport, FramesReportsWithTheirIdsAndDeviceLength) {
  FakeDevice device(33);
  const KeyReports reports{kCommandReportId, kAnswerReportId, device.feature_report_length()};
  // 0xEE sits in position 0, which must be replaced by the report id and never sent.
  std::uint8_t command[8] = {0xEE, 1, 5, 1};
  ASSERT_TRUE(send_key_report(device, reports, command, 3));
  ASSERT_EQ(device.sent.size(), 33u);
  EXPECT_EQ(device.sent[0], kCommandReportId);
  EXPECT_EQ(device.sent[1], 1);
  EXPECT_EQ(device.sent[3], 1);
  EXPECT_EQ(device.sent[4], 0);  // nothing past the request

  // Asks for 40 bytes of a 33-byte report: index 32 is the last from the device.
  std::uint8_t reply[40] = {};
  ASSERT_TRUE(receive_key_report(device, reports, reply, 40));
  EXPECT_EQ(device.read_with_id, kAnswerReportId);
  EXPECT_EQ(reply[0], 0xA0);
  EXPECT_EQ(reply[32], 0xA0 + 32);
  EXPECT_EQ(reply[33], 0);  // past the device's report: zero
}

TEST(HidKeyTransport, RefusesReportsLongerThanItsBufferOrUnknown) {
  std::uint8_t command[4] = {0, 1, 5, 1};
  std::uint8_t reply[8];
  // The lengths just outside the accepted range of 1 to 512. An empty sent shows that the refusal
  // came before the device was touched.
  for (std::size_t length : {std::size_t(0), kReportBufferSize + 1}) {
    FakeDevice device(length);
    const KeyReports reports{kCommandReportId, kAnswerReportId, length};
    EXPECT_FALSE(send_key_report(device, reports, command, 3));
    EXPECT_FALSE(receive_key_report(device, reports, reply, 6));
    EXPECT_TRUE(device.sent.empty());
  }
}

}  // namespace
}  // namespace keyaccess
