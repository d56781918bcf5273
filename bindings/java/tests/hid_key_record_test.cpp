// Reports built from the device's own feature reports, on devices that declare them in
// any order.
#include "jbelmarex/hid_key_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace jbelmarex {
namespace {

// The device is moved into the record under test, so what it saw is kept behind shared pointers; a
// test copies those pointers before the move and can still read them afterwards.
class FakeDevice : public platform::hid::Device {
 public:
  FakeDevice(std::vector<std::uint8_t> ids, std::size_t length) : ids_(std::move(ids)), length_(length) {}
  bool attributes(std::uint16_t&, std::uint16_t&) override { return false; }
  std::size_t feature_report_length() override { return length_; }
  std::vector<std::uint8_t> feature_report_ids() override { return ids_; }
  bool set_feature(const std::uint8_t* report, std::size_t length) override {
    sent->assign(report, report + length);
    return true;
  }
  bool get_feature(std::uint8_t* report, std::size_t length) override {
    *read_with_id = report[0];
    // Each byte tells its own position, so a shifted copy would show. The loop also overwrites
    // byte 0, which is why the requested report ID is saved first.
    for (std::size_t i = 0; i < length; ++i) report[i] = std::uint8_t(0xA0 + i);
    return true;
  }
  platform::files::LockFileName key_lock_file() override { return {}; }  // framing only: never exchanges
  std::shared_ptr<std::vector<std::uint8_t>> sent = std::make_shared<std::vector<std::uint8_t>>();
  // -1 stands for no read so far; a report ID is one byte, 0 to 255, and can't equal it.
  std::shared_ptr<int> read_with_id = std::make_shared<int>(-1);

 private:
  std::vector<std::uint8_t> ids_;
  std::size_t length_;
};

TEST(HidKeyRecord, AnswersComeInTheFirstReportAndCommandsGoInTheSecond) {
  struct Case {
    std::vector<std::uint8_t> ids;
    std::uint8_t answer, command;
  };
  // The order of declaration decides, not the number: {5, 9, 3} answers in 5, takes commands in 9
  // and leaves 3 unused.
  for (const Case& c : {Case{{1, 2}, 1, 2}, Case{{2, 1}, 2, 1}, Case{{5, 9, 3}, 5, 9}}) {
    auto device = std::make_unique<FakeDevice>(c.ids, 33);
    auto sent = device->sent;
    auto read_with_id = device->read_with_id;
    auto record = make_hid_key_record(std::move(device));
    ASSERT_TRUE(record);

    // Byte 0 (0xEE) must not go out, as the report ID takes its place. The length 5 counts the
    // bytes behind it, 0x07 to 0x00; the sixth byte expected below is padding.
    const std::uint8_t command[8] = {0xEE, 0x07, 0x08, 0x10, 0xA0, 0x00};
    ASSERT_TRUE(keyaccess::send_key_report(*record->device, record->reports, command, 5));
    ASSERT_EQ(sent->size(), 33u);
    EXPECT_EQ((*sent)[0], c.command);
    EXPECT_EQ(std::vector<std::uint8_t>(sent->begin() + 1, sent->begin() + 7),
              (std::vector<std::uint8_t>{0x07, 0x08, 0x10, 0xA0, 0x00, 0x00}));

    // Longer than the 33-byte report on purpose: index 32 is the last byte from the device, index
    // 33 must read as 0.
    std::uint8_t reply[40];
    ASSERT_TRUE(keyaccess::receive_key_report(*record->device, record->reports, reply, sizeof reply));
    EXPECT_EQ(*read_with_id, c.answer);
    EXPECT_EQ(reply[32], 0xA0 + 32);
    EXPECT_EQ(reply[33], 0);  // past the device's report
  }
}

TEST(HidKeyRecord, DevicesWithoutTwoUsableReportsAreNotKeys) {
  struct Case {
    std::vector<std::uint8_t> ids;
    std::size_t length;
  };
  // In turn: no report, one report, a length of 0, and a length just above what the report buffer
  // takes.
  for (const Case& c : {Case{{}, 33}, Case{{1}, 33}, Case{{1, 2}, 0}, Case{{1, 2}, 513}})
    EXPECT_FALSE(make_hid_key_record(std::make_unique<FakeDevice>(c.ids, c.length)));
  EXPECT_FALSE(make_hid_key_record(nullptr));
}

TEST(HidKeyRecord, ACommandLongerThanTheReportIsNotSent) {
  auto device = std::make_unique<FakeDevice>(std::vector<std::uint8_t>{1, 2}, 8);
  auto sent = device->sent;
  auto record = make_hid_key_record(std::move(device));
  ASSERT_TRUE(record);
  const std::uint8_t command[24] = {};
  // 23 bytes and the report ID need 24, but the report holds 8. Below, 7 + 1 = 8 just fits.
  EXPECT_FALSE(keyaccess::send_key_report(*record->device, record->reports, command, 23));
  EXPECT_TRUE(sent->empty());
  EXPECT_TRUE(keyaccess::send_key_report(*record->device, record->reports, command, 7));
}

}  // namespace
}  // namespace jbelmarex
