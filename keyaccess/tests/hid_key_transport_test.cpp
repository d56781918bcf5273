// The HID framing of one exchange, and the tries of a held key command over it.
#include "keyaccess/hid_key_transport.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyaccess/runs/key_holds.h"
#include "keyaccess/runs/user_key_block_key.h"
#include "keysim/key_store.h"
#include "platform/named_lock.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess {
namespace {

// Checks the framing of single HID reports on a fake device, then the number of tries of a key
// command on a simulated key. The fake keeps the last report sent and the id a read asked for, and
// fills each answer with 0xA0 plus the byte's position. The framing tests call the send and
// receive functions directly. The last test goes through the real transport, the user-key commands
// and the block key, with faults set in the key's state file.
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
    // The caller passes the report id in byte 0, which must be saved before the loop overwrites
    // it.
    read_with_id = report[0];
    for (std::size_t i = 0; i < length; ++i) report[i] = std::uint8_t(0xA0 + i);
    return true;
  }
  std::vector<std::uint8_t> sent;
  int read_with_id = -1;

 private:
  std::size_t length_;
};

TEST(HidKeyTransport, FramesReportsWithTheirIdsAndDeviceLength) {
  FakeDevice device(33);
  const KeyReports reports{kCommandReportId, kAnswerReportId, device.feature_report_length()};
  // Byte 0 is room for the report id, so 0xEE must not reach the device. The 3 bytes of the
  // request follow it.
  std::uint8_t command[8] = {0xEE, 1, 5, 1};
  ASSERT_TRUE(send_key_report(device, reports, command, 3));
  ASSERT_EQ(device.sent.size(), 33u);
  EXPECT_EQ(device.sent[0], kCommandReportId);
  EXPECT_EQ(device.sent[1], 1);
  EXPECT_EQ(device.sent[3], 1);
  EXPECT_EQ(device.sent[4], 0);  // nothing past the request

  // The reply has room for 40 bytes but the device gives 33, so positions 0 to 32 come from the
  // device.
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
  // Zero stands for a device that reports no length; the other value is one byte more than the
  // buffer holds. Both must be refused before the device is called.
  for (std::size_t length : {std::size_t(0), kReportBufferSize + 1}) {
    FakeDevice device(length);
    const KeyReports reports{kCommandReportId, kAnswerReportId, length};
    EXPECT_FALSE(send_key_report(device, reports, command, 3));
    EXPECT_FALSE(receive_key_report(device, reports, reply, 6));
    EXPECT_TRUE(device.sent.empty());
  }
}

TEST(Tries, AFailingCommandIsIssuedThreeTimesAtMost) {
  // Declared before the variables that name it, so the folder is removed after they are gone.
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("KEYSIM_DIR", dir.path());
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  const std::string file = keysim::state_file(dir.path(), "sim:k");
  ASSERT_TRUE(keysim::write_key(file, keysim::make_user_key(9)));
  HidKeyTransport transport(user_key_identifiers());
  UserKeyCommands commands(transport);
  platform::NamedLock lock("tries_test_lock");
  runs::UserKeyBlockKey key(commands, lock, "sim:k");
  // The count goes into the state file, which the simulated key works from.
  auto fail_next = [&](std::uint32_t n) {
    keysim::update_key(file, [&](keysim::KeyState& k) {
      k.faults.fail_next = n;
      return true;
    });
  };
  const std::uint8_t piece[runs::kPieceBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint8_t out[runs::kPieceBytes];
  fail_next(2);
  EXPECT_EQ(runs::decipher_piece(key, runs::DecodeKey{}, piece, out), 0);
  // Three failures use up all tries of one command, so the error reaches the caller.
  fail_next(3);
  EXPECT_EQ(runs::decipher_piece(key, runs::DecodeKey{}, piece, out), kSendFailed);
  EXPECT_EQ(runs::decipher_piece(key, runs::DecodeKey{}, piece, out), 0);  // the fault is used up
}

}  // namespace
}  // namespace keyaccess
