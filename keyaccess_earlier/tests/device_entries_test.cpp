// The stand-in NT_KEYDRV3: its memory map and passwords, the simulated keys' cipher and
// block runs, key paths and fault injection.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "drv3_keys.h"
#include "keysim/block_runner.h"
#include "keysim/des_block.h"
#include "nt_keydrv3/entries.h"
#include "nt_keydrv3/memory_map.h"
#include "nt_keydrv3/sim_device.h"
#include "testsupport/loaded_library.h"

namespace qorv_ex3_test {
namespace {

namespace sim = nt_keydrv3::sim;
using Password = std::array<std::uint8_t, 8>;

constexpr Password kFactory = keysim::kFactoryPassword;
constexpr Password kOther = {1, 2, 3, 4, 5, 6, 7, 8};

class DeviceEntries : public ::testing::Test {
 protected:
  void SetUp() override { path = keys.add("k", 0x11223344); }
  template <class F>
  F* entry(const char* name) {
    return device_.symbol<F*>(name);
  }
  int read(std::uint8_t* out, int address, int length, const Password& password) {
    return entry<nt_keydrv3::ReadEntry>("Read")(out, address, length, password.data(), path.c_str());
  }
  int write(const std::uint8_t* in, int address, int length, const Password& password) {
    return entry<nt_keydrv3::WriteEntry>("Write")(in, address, length, password.data(), path.c_str());
  }

  Drv3Keys keys;
  std::string path;

 private:
  testsupport::LoadedLibrary device_{NT_KEYDRV3_LIBRARY};
};

TEST_F(DeviceEntries, ExportsTheThirteenEntries) {
  for (const char* name : nt_keydrv3::kEntryNames) EXPECT_NE(entry<void>(name), nullptr) << name;
}

TEST_F(DeviceEntries, MemoryMapAndItsPasswords) {
  std::uint8_t byte = 0x5A;
  std::array<std::uint8_t, 8> bytes{};
  struct Case {
    const char* what;
    int address, length;
    Password password;
    int read_rc, write_rc;
  } cases[] = {
      {"status without a password", 0, 1, Password{}, 0, sim::kWrongPassword},
      {"status with the write password", 0, 1, kFactory, 0, 0},
      {"off-lamp password is never read", 1, 8, kFactory, sim::kRefused, 0},
      {"write password is never read", 20, 5, kFactory, sim::kRefused, 0},
      {"data with the passwords", 25, 8, kFactory, 0, 0},
      {"data with another password", 25, 8, kOther, sim::kWrongPassword, sim::kWrongPassword},
      {"last data byte", 510, 1, kFactory, 0, 0},
      {"past the memory map", 505, 8, kFactory, sim::kBadArgument, sim::kBadArgument},
      {"negative address", -1, 1, kFactory, sim::kBadArgument, sim::kBadArgument},
      {"no bytes", 25, 0, kFactory, sim::kBadArgument, sim::kBadArgument},
  };
  for (const Case& c : cases) {
    const int length = std::min(c.length, 8);
    EXPECT_EQ(read(bytes.data(), c.address, length, c.password), c.read_rc) << c.what;
    // Writing the passwords' own bytes back unchanged keeps the key usable.
    std::copy_n(keys.state("k").memory.begin() + std::max(c.address, 0), length, bytes.begin());
    EXPECT_EQ(write(bytes.data(), c.address, length, c.password), c.write_rc) << c.what;
  }
  EXPECT_EQ(read(&byte, 0, 1, Password{}), 0);
}

TEST_F(DeviceEntries, WritesNeedTheWritePasswordAsTheKeyHoldsIt) {
  const std::uint8_t half[4] = {0xAA, 0xBB, 0xCC, 0xDD};
  ASSERT_EQ(write(half, nt_keydrv3::kWritePasswordAddress, 4, kFactory), 0);
  EXPECT_EQ(write(half, nt_keydrv3::kWritePasswordAddress + 4, 4, kFactory), sim::kWrongPassword);
  const Password half_changed = {0xAA, 0xBB, 0xCC, 0xDD, 0x5A, 0x3C, 0x9E, 0x17};
  EXPECT_EQ(write(half, nt_keydrv3::kWritePasswordAddress + 4, 4, half_changed), 0);
}

TEST_F(DeviceEntries, OffLampClearsTheStatusUnderItsPassword) {
  keys.update("k", [](keysim::KeyState& key) { key.memory[0] = 0xA5; });
  auto off = entry<nt_keydrv3::OffLambEntry>("NT_OffLamb");
  EXPECT_EQ(off(kOther.data(), path.c_str()), sim::kWrongPassword);
  EXPECT_EQ(keys.state("k").memory[0], 0xA5);
  EXPECT_EQ(off(kFactory.data(), path.c_str()), 0);
  EXPECT_EQ(keys.state("k").memory[0], 0);
}

TEST_F(DeviceEntries, DeciphersAndRunsAsTheSimulatedKeys) {
  const std::uint8_t cipher_key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const std::uint8_t input[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  std::uint8_t output[8] = {};
  ASSERT_EQ(entry<nt_keydrv3::EDecEntry>("NT_E_Dec")(cipher_key, input, output, ""), 0);
  const keysim::DesBytes expected = keysim::des_decrypt_block(cipher_key, input);
  EXPECT_EQ(0, std::memcmp(output, expected.data(), 8));

  // A = A + 5; B = A; end.
  const std::uint8_t block[16] = {0x00, 5, 0x4B, 0, 0x0B, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0};
  std::uint8_t a = 10, b = 0, c = 7, d = 9;
  ASSERT_EQ(entry<nt_keydrv3::CalculateEntry>("NT_Calculate")(block, &a, &b, &c, &d, path.c_str()), 0);
  EXPECT_EQ(a, 15);
  EXPECT_EQ(b, 15);
  EXPECT_EQ(c, 7);

  std::int32_t flow = -1;
  std::int8_t offset = 0;
  std::uint8_t position = 0;
  a = 1;
  ASSERT_EQ(entry<nt_keydrv3::CalculateExEntry>("NT_CalculateEx")(block, &a, &b, &c, &d, path.c_str(), 1, &flow,
                                                                   &offset, &position),
            0);
  EXPECT_EQ(b, 1);  // slot 0 skipped
  EXPECT_EQ(flow, 2);
  EXPECT_EQ(position, 5);
}

TEST_F(DeviceEntries, BlocksWithJumpsOnlyOnType3Keys) {
  const std::string plain = keys.add("plain", 2, keysim::kUserKeyVersion, keysim::kClockKeyType);
  const std::uint8_t block[16] = {};
  std::uint8_t a = 0, b = 0, c = 0, d = 0, position = 0;
  std::int32_t flow = 0;
  std::int8_t offset = 0;
  EXPECT_EQ(entry<nt_keydrv3::CalculateExEntry>("NT_CalculateEx")(block, &a, &b, &c, &d, plain.c_str(), 0, &flow,
                                                                   &offset, &position),
            sim::kRefused);
}

TEST_F(DeviceEntries, IdentityAndKeyPaths) {
  keys.add("b_second", 0x99, 32, keysim::kClockKeyType);
  std::int32_t id = 0, version = 0, id1 = 0, id2 = 0, type = 0;
  ASSERT_EQ(entry<nt_keydrv3::GetIDVersionEntry>("NT_GetIDVersion")(&id, &version, "drv3:b_second"), 0);
  EXPECT_EQ(id, 0x99);
  EXPECT_EQ(version, 32);
  ASSERT_EQ(entry<nt_keydrv3::GetIDExEntry>("NT_GetIDEx")(&id1, &id2, &type, ""), 0);
  EXPECT_EQ(type, keysim::kClockKeyType);  // the first key: "b_second" sorts before "k"

  auto find = entry<nt_keydrv3::FindPortEntry>("FindPort");
  char found[nt_keydrv3::kKeyPathSize] = {};
  ASSERT_EQ(find(1, found), 0);
  EXPECT_STREQ(found, "drv3:k");
  EXPECT_EQ(find(2, found), sim::kNoKey);
  EXPECT_EQ(find(-1, found), sim::kNoKey);
  EXPECT_EQ(entry<nt_keydrv3::GetIDVersionEntry>("NT_GetIDVersion")(&id, &version, "sim:k"), sim::kNoKey);
  keys.set_device_list_fails(true);
  EXPECT_EQ(find(0, found), sim::kNoKey);
  EXPECT_EQ(entry<nt_keydrv3::GetIDVersionEntry>("NT_GetIDVersion")(&id, &version, ""), sim::kNoKey);
  EXPECT_EQ(entry<nt_keydrv3::GetIDVersionEntry>("NT_GetIDVersion")(&id, &version, "drv3:k"), 0);
}

TEST_F(DeviceEntries, FaultsActOnEveryEntryCall) {
  std::uint8_t byte = 0;
  const std::uint8_t one = 1;
  keys.set_faults("k", {.fail_next = 2});
  EXPECT_EQ(read(&byte, 0, 1, kFactory), sim::kSendFailed);
  EXPECT_EQ(read(&byte, 0, 1, kFactory), sim::kSendFailed);
  EXPECT_EQ(read(&byte, 0, 1, kFactory), 0);

  keys.set_faults("k", {.fail_receive = true});
  byte = 0x77;
  EXPECT_EQ(write(&one, 0, 1, kFactory), sim::kReceiveFailed);
  EXPECT_EQ(keys.state("k").memory[0], 1);  // carried out, answer lost
  EXPECT_EQ(read(&byte, 0, 1, kFactory), sim::kReceiveFailed);
  EXPECT_EQ(byte, 0x77);

  for (const keysim::FaultSettings& faults : {keysim::FaultSettings{.fail_open = true},
                                              keysim::FaultSettings{.fail_send = true},
                                              keysim::FaultSettings{.force_status = 3}}) {
    keys.set_faults("k", faults);
    EXPECT_NE(read(&byte, 0, 1, kFactory), 0);
  }
  keys.set_faults("k", {.force_status = 0});
  EXPECT_EQ(read(&byte, 0, 1, kFactory), 0);
}

TEST_F(DeviceEntries, LogsEntryCallsWithoutPasswords) {
  std::uint8_t bytes[19] = {};
  keys.clear_log("k");
  read(bytes, 44, 19, kFactory);
  entry<nt_keydrv3::OffLambEntry>("NT_OffLamb")(kFactory.data(), path.c_str());
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Read 44 19", "NT_OffLamb"}));
}

}  // namespace
}  // namespace qorv_ex3_test
