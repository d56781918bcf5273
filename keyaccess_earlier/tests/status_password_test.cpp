// The status byte, its lamps and the password changes.
#include <gtest/gtest.h>

#include <cstring>

#include "drv3_keys.h"
#include "nt_keydrv3/memory_map.h"
#include "nt_keydrv3/sim_device.h"
#include "qorv_ex3.h"

namespace qorv_ex3_test {
namespace {

namespace sim = nt_keydrv3::sim;

// Prepares and checks the key through its simulated state rather than through the exports, so a
// fault in one export cannot hide a fault in another.
class StatusAndPasswords : public ::testing::Test {
 protected:
  void SetUp() override { path = keys.add("k"); }
  // Changes the byte directly in the simulated memory, which takes no password.
  void set_status(std::uint8_t status) {
    keys.update("k", [&](keysim::KeyState& key) { key.memory[nt_keydrv3::kStatusAddress] = status; });
  }
  std::uint8_t status() const { return keys.state("k").memory[nt_keydrv3::kStatusAddress]; }
  std::vector<std::uint8_t> memory(int address, int length) const {
    // One copy supplies both iterators; two calls of state() would give iterators into different
    // objects.
    const auto key = keys.state("k");
    return {key.memory.begin() + address, key.memory.begin() + address + length};
  }
  Drv3Keys keys;
  std::string path;
};

TEST_F(StatusAndPasswords, ReadAndWriteTheStatusByte) {
  set_status(0x81);
  unsigned char byte = 0;
  ASSERT_EQ(ReadStatus(&byte, path.c_str()), 0);
  EXPECT_EQ(byte, 0x81);
  EXPECT_EQ(WriteStatus(0x1234, kFactory1, kFactory2, path.c_str()), 0);
  // Only the low byte of 0x1234 is stored.
  EXPECT_EQ(status(), 0x34);
  EXPECT_EQ(WriteStatus(0, "1", "2", path.c_str()), sim::kWrongPassword);
  EXPECT_EQ(status(), 0x34);
}

TEST_F(StatusAndPasswords, SetLampChangesOnlyItsBit) {
  set_status(0x01);
  keys.clear_log("k");
  // Lamp n is bit n - 1, so lamp 3 turns 0x01 into 0x05. The log shows that the byte is read,
  // changed and written back.
  EXPECT_EQ(SetLamb_3(1, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(status(), 0x05);
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Read 0 1", "Write 0 1"}));
  EXPECT_EQ(SetLamb_1(0, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(status(), 0x04);
  // A nonzero value turns the lamp on, even a negative one: bit 7 makes 0x04 into 0x84.
  EXPECT_EQ(SetLamb_8(-3, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(status(), 0x84);
}

TEST_F(StatusAndPasswords, SetLampPassesOnAFailedRead) {
  // Only the next call fails, so a write attempted after the failed read would go through and show
  // up in the status byte.
  keys.set_faults("k", {.fail_next = 1});
  EXPECT_EQ(SetLamb_2(1, kFactory1, kFactory2, path.c_str()), sim::kSendFailed);
  EXPECT_EQ(status(), 0);
}

TEST_F(StatusAndPasswords, GetLampReadsItsBitAndOneOnFailure) {
  // 0x82 has bits 1 and 7 set, which are lamps 2 and 8.
  set_status(0x82);
  EXPECT_EQ(GetLamb_1(path.c_str()), 0);
  EXPECT_EQ(GetLamb_2(path.c_str()), 1);
  EXPECT_EQ(GetLamb_7(path.c_str()), 0);
  EXPECT_EQ(GetLamb_8(path.c_str()), 1);
  keys.set_faults("k", {.fail_open = true});
  // A failure gives 1, the same value as a lit lamp, so the result alone does not tell the two
  // apart.
  EXPECT_EQ(GetLamb_1(path.c_str()), 1);
  EXPECT_EQ(GetLamb_1("drv3:none"), 1);
}

TEST_F(StatusAndPasswords, OffLampNeedsTheOffLampPassword) {
  set_status(0xFF);
  EXPECT_EQ(OffLamb("1", "2", path.c_str()), sim::kWrongPassword);
  // The right password clears the whole byte, from 0xFF to 0, not just one lamp.
  EXPECT_EQ(OffLamb(kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(status(), 0);
}

TEST_F(StatusAndPasswords, ChangeWritePasswordAuthorisesItsSecondHalfWithTheHalfChangedOne) {
  keys.clear_log("k");
  // The password is written in two halves of four bytes. After the first, the key's write password
  // is AABBCCDD 5A3C9E17, so the second write must be authorised with the new first half and the
  // old second half.
  ASSERT_EQ(ChangeWritePwd(kFactory1, kFactory2, "aabbccdd", "01020304", path.c_str()), 0);
  EXPECT_EQ(memory(nt_keydrv3::kWritePasswordAddress, 8),
            (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 1, 2, 3, 4}));
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Write 17 4", "Write 21 4"}));
  // Writes now need the new password.
  EXPECT_EQ(WriteStatus(1, kFactory1, kFactory2, path.c_str()), sim::kWrongPassword);
  EXPECT_EQ(WriteStatus(1, "AABBCCDD", "01020304", path.c_str()), 0);
}

// These changes leave the write password alone, so the factory one authorises both halves of each,
// and the second change as well.
TEST_F(StatusAndPasswords, OtherPasswordChangesUseTheWritePasswordAsPassed) {
  ASSERT_EQ(ChangeReadPwd(kFactory1, kFactory2, "11111111", "22222222", path.c_str()), 0);
  ASSERT_EQ(ChangeOffLambPwd(kFactory1, kFactory2, "33333333", "44444444", path.c_str()), 0);
  EXPECT_EQ(memory(nt_keydrv3::kReadPasswordAddress, 8),
            (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22}));
  EXPECT_EQ(memory(nt_keydrv3::kOffLampPasswordAddress, 8),
            (std::vector<std::uint8_t>{0x33, 0x33, 0x33, 0x33, 0x44, 0x44, 0x44, 0x44}));
  unsigned char byte = 0;
  EXPECT_EQ(BReadEx(0, 1, &byte, kFactory1, kFactory2, path.c_str()), sim::kWrongPassword);
  EXPECT_EQ(BReadEx(0, 1, &byte, "11111111", "22222222", path.c_str()), 0);
}

TEST_F(StatusAndPasswords, PasswordChangeFailingAfterItsFirstWriteLeavesHalfOfIt) {
  // The key carries out the write but its answer is lost. The change stops there, leaving the new
  // first half joined to the factory second half.
  keys.set_faults("k", {.fail_receive = true});
  EXPECT_EQ(ChangeReadPwd(kFactory1, kFactory2, "11111111", "22222222", path.c_str()), sim::kReceiveFailed);
  EXPECT_EQ(memory(nt_keydrv3::kReadPasswordAddress, 8),
            (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x11, 0x5A, 0x3C, 0x9E, 0x17}));
}

TEST_F(StatusAndPasswords, IdentityPassesThrough) {
  keys.add("second", 0xCAFE, 32, keysim::kClockKeyType);
  std::int32_t id = 0, version = 0, type = 0;
  // With a path the named key answers; without one, GetIDVersion reports the first key, whose id
  // is 1.
  ASSERT_EQ(GetIDVersionEx(&id, &version, "drv3:second"), 0);
  EXPECT_EQ(id, 0xCAFE);
  EXPECT_EQ(version, 32);
  ASSERT_EQ(GetIDVersion(&id, &version), 0);
  EXPECT_EQ(id, 1);
  ASSERT_EQ(GetVersion_2(&type, "drv3:second"), 0);
  EXPECT_EQ(type, keysim::kClockKeyType);
  char found[260] = {};
  // Ports count from 0, so 1 is the second key and 2 finds none, which leaves the caller's buffer
  // as it was.
  ASSERT_EQ(FindPort(1, found), 0);
  EXPECT_STREQ(found, "drv3:second");
  std::strcpy(found, "keep");
  EXPECT_EQ(FindPort(2, found), sim::kNoKey);
  EXPECT_STREQ(found, "keep");
  EXPECT_EQ(LOCKVersion(1, 2), 0);
  id = 77;
  EXPECT_EQ(GetIDVersionEx(&id, &version, "drv3:none"), sim::kNoKey);
  // A failed query does not overwrite the caller's id.
  EXPECT_EQ(id, 77);
}

}  // namespace
}  // namespace qorv_ex3_test
