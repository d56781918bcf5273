// host_9q's master-key operations on a simulated master key, through the real NT_KEYLINK
// that lies beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/named_lock.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/host_9q_library.h"
#include "testsupport/sim_keys.h"

namespace host_9q_test {
namespace {

using namespace testsupport;

// Drives the exports through the real NT_KEYLINK against simulated keys, and checks both what the
// caller gets and what reached the key. A test first adds the keys it needs, then calls an export,
// then deciphers the output or compares it with the 0xEE bytes it was filled with. Request logs
// must be switched on before the call whose traffic is examined. The lock folder is redirected to
// a scratch folder, which keeps the tests' master-key lock apart from one in ordinary use.
class Host9qMasterKey : public ::testing::Test {
 protected:
  testsupport::SimKeys keys;
  testsupport::ScratchDir lock_dir;
  // Must follow lock_dir, whose path it takes, and precede host, so that the variable is set
  // before the library is loaded.
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  Host9q host;
};

TEST_F(Host9qMasterKey, IdentityOfTheMasterKey) {
  keys.add_master_key("master", 0x600DF00D);
  std::int32_t id = 0, version = 0;
  ASSERT_EQ(host.uGetIDVersion(&id, &version), 0);
  EXPECT_EQ(id, 0x600DF00D);
  EXPECT_EQ(version, 17);
  // NT_KEYLINK is bound for one operation and freed at its end, so it must be gone once the call
  // returns.
  EXPECT_FALSE(testsupport::library_is_loaded(NT_KEYLINK_FILE));
  EXPECT_EQ(host.uGetIDVersion(nullptr, &version), -46);
}

TEST_F(Host9qMasterKey, EncUseCodeEnciphersOneBlockWithFiller) {
  keys.add_master_key("master", 1);
  keys.set_logging("master", true);
  std::uint8_t out[16];
  ASSERT_EQ(host.Enc_UseCode("a=a+b,b=c-5,d=7+a", kCode1, kCode2, out), 0);
  const auto plain = decipher(out);
  // The first byte holds the target register in its top two bits, the source in the next two and
  // the operation below; the second is the operand. For b=c-5, 0x62 is target 1 (b), source 2 (c),
  // operation 2, followed by 5. In d=7+a the constant still goes second: 0xC0, 0x07.
  EXPECT_EQ(std::vector<std::uint8_t>(plain.begin(), plain.begin() + 6),
            (std::vector<std::uint8_t>{0x01, 0x01, 0x62, 0x05, 0xC0, 0x07}));
  for (std::size_t k = 6; k < 16; k += 2) EXPECT_TRUE(is_filler_code(plain[k])) << k;
  EXPECT_EQ(keys.sent_requests("master").size(), 2u);  // one encipher command per half
}

TEST_F(Host9qMasterKey, EncUseCodeExUsesTheLowByteOfTheLength) {
  keys.add_master_key("master", 1);
  std::vector<std::uint8_t> out(32, 0xEE);
  std::int32_t line = -1;
  // 272 is 0x110, whose low byte is 16: one block is enciphered, although the buffer has 32 bytes.
  ASSERT_EQ(host.Enc_UseCodeEx("a=5,b=a+3", kCode1, kCode2, out.data(), 272, &line), 0);
  EXPECT_EQ(line, -1);
  const auto plain = decipher(std::span(out).first(16));
  EXPECT_EQ(plain[2], 0x40);  // b=a+3
  EXPECT_EQ(plain[3], 3);
  for (std::size_t k = 4; k < 16; k += 2) EXPECT_TRUE(is_filler_code(plain[k])) << k;
  // The second block keeps its fill, so nothing was written past the 16 bytes that count.
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 16, out.end()), std::vector<std::uint8_t>(16, 0xEE));
}

TEST_F(Host9qMasterKey, EncUseCodeExPadsTheLastPair) {
  keys.add_master_key("master", 1);
  std::string text = "a=b+1";
  // With the first statement this makes 23, or 46 of the 48 bytes, which leaves a single pair to
  // fill.
  for (int i = 1; i < 23; ++i) text += ",a=b+1";
  std::vector<std::uint8_t> out(48);
  std::int32_t line = 0;
  ASSERT_EQ(host.Enc_UseCodeEx(text.c_str(), kCode1, kCode2, out.data(), 48, &line), 0);
  const auto plain = decipher(out);
  EXPECT_EQ(plain[44], 0x10);  // statement 23
  EXPECT_EQ(plain[45], 1);
  EXPECT_TRUE(is_filler_code(plain[46]));
}

TEST_F(Host9qMasterKey, WithoutAMasterKeyTheOutputStays) {
  // A key is present but of the wrong kind: a user key must not be taken for a master key.
  keys.add_user_key("user", 5);
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(host.uGetIDVersion(&id, &version), -92);
  EXPECT_EQ(std::make_pair(id, version), std::make_pair(-1, -1));
  std::vector<std::uint8_t> out(16, 0xEE);
  EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), -92);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  std::int32_t line = -1;
  EXPECT_EQ(host.Enc_UseCodeEx("a=b+1", kCode1, kCode2, out.data(), 16, &line), -92);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  EXPECT_EQ(line, -1);
  // The library is freed on the failing path too.
  EXPECT_FALSE(testsupport::library_is_loaded(NT_KEYLINK_FILE));
}

TEST_F(Host9qMasterKey, MasterKeyFailuresPassThrough) {
  keys.add_master_key("master", 1);
  for (auto [faults, code] : {std::pair{keysim::FaultSettings{.fail_send = true}, -93},
                              std::pair{keysim::FaultSettings{.fail_receive = true}, -94},
                              std::pair{keysim::FaultSettings{.force_status = 1}, -95}}) {
    keys.set_faults("master", faults);
    // A fresh buffer for each fault: the first half already fails, and a failing half is not
    // written, so all 16 bytes must stay.
    std::vector<std::uint8_t> out(16, 0xEE);
    EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), code);
    EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  }
}

TEST_F(Host9qMasterKey, NoMasterKeyCallWithoutTheLock) {
  keys.add_master_key("master", 1);
  keys.set_logging("master", true);
  testsupport::BlockedLock blocked(platform::kMasterKeyLockName);
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(host.uGetIDVersion(&id, &version), -161);
  std::vector<std::uint8_t> out(16, 0xEE);
  EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), -161);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  // Logging is on, so an empty list means that nothing reached the key. NT_uOpenDevice does run
  // before the lock is tried, but it opens nothing.
  EXPECT_TRUE(keys.exchanges("master").empty());
}

// Where another user has taken the lock folder, the library's claim on the master key
// orders the processes alone: the key is used, and nothing is written into that folder.
TEST_F(Host9qMasterKey, MasterKeyCallsWorkWhereAnotherUserTookTheLockFolder) {
  keys.add_master_key("master", 0x600DF00D);
  keys.set_logging("master", true);
  const testsupport::SquattedLockFolder squatted;
  std::int32_t id = 0, version = 0;
  EXPECT_EQ(host.uGetIDVersion(&id, &version), 0);
  EXPECT_EQ(id, 0x600DF00D);
  std::vector<std::uint8_t> out(16, 0xEE);
  EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), 0);
  // It is enough here that the fill is gone; the enciphered content is checked by the tests above.
  EXPECT_NE(out, std::vector<std::uint8_t>(16, 0xEE));
  EXPECT_FALSE(keys.exchanges("master").empty());
  EXPECT_TRUE(squatted.untouched());
}

}  // namespace
}  // namespace host_9q_test
