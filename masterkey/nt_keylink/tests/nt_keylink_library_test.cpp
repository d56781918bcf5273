// The master-key library as its callers load it, on simulated keys.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "keysim/des_block.h"
#include "testsupport/loaded_library.h"
#include "testsupport/sim_keys.h"

namespace {

using OpenDevice = int (*)();
using GetIdVersion = int (*)(std::int32_t*, std::int32_t*);
using EncUseCode = int (*)(std::int32_t, std::int32_t, std::uint8_t*);
using Data = std::array<std::uint8_t, 8>;

constexpr Data kPlain = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
// The value does not fit a positive int32_t, so the code is negative; this checks that its top bit
// survives the export's conversion to uint32_t.
constexpr std::int32_t kCode1 = static_cast<std::int32_t>(0x89ABCDEF);
constexpr std::int32_t kCode2 = 0x13572468;

// Listing the directory opens a descriptor of its own, which is counted as well. It adds the same
// to each call, so compare two results rather than read one as an exact number.
int open_descriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Members are built in the order declared, and the order matters: the lock directory and its
// environment variable must be in place before the library loads, because loading creates the
// lock. Destruction runs in reverse, so the library goes before the directory it uses.
class NtKeylink : public ::testing::Test {
 protected:
  testsupport::SimKeys keys;
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  testsupport::LoadedLibrary library{NT_KEYLINK_FILE};
  OpenDevice open_device = library.symbol<OpenDevice>("NT_uOpenDevice");
  GetIdVersion get_id_version = library.symbol<GetIdVersion>("NT_uGetIDVersion");
  EncUseCode encipher = library.symbol<EncUseCode>("NT_Enc_UseCode");
};

TEST_F(NtKeylink, CreatesTheMasterKeyLockWhenLoaded) {
  // No export has been called yet, so only the library's load-time constructor can have made the
  // file.
  EXPECT_TRUE(std::filesystem::exists(lock_dir.file("qorv-osmer_user.lock")));
}

TEST_F(NtKeylink, OpenDeviceDoesNothing) { EXPECT_EQ(open_device(), 0); }

TEST_F(NtKeylink, IdentityOfTheMasterKey) {
  keys.add_user_key("a_user", 0x1111);  // found first, but not a master key
  keys.add_master_key("b_master", 0x2468ACE0);
  std::int32_t id = 0, version = 0;
  ASSERT_EQ(get_id_version(&id, &version), 0);
  EXPECT_EQ(id, 0x2468ACE0);
  EXPECT_EQ(version, 17);
}

TEST_F(NtKeylink, EnciphersUnderTheTwoCodes) {
  keys.add_master_key("master", 1);
  keys.set_logging("master", true);
  Data data = kPlain;
  ASSERT_EQ(encipher(kCode1, kCode2, data.data()), 0);
  // The DES key is the first code followed by the second, each most significant byte first:
  // 0x89ABCDEF, then 0x13572468.
  const Data key = {0x89, 0xAB, 0xCD, 0xEF, 0x13, 0x57, 0x24, 0x68};
  EXPECT_EQ(data, keysim::des_encrypt_block(key, kPlain));
  const auto sent = keys.sent_requests("master");
  ASSERT_EQ(sent.size(), 1u);
  // Header, codes and data take 3 + 8 + 8 = 19 bytes; whatever the log holds after them is not
  // compared.
  const std::vector<std::uint8_t> head(sent[0].begin(), sent[0].begin() + 19);
  std::vector<std::uint8_t> expected = {0x11, 0x0A, 0x06};
  expected.insert(expected.end(), key.begin(), key.end());
  expected.insert(expected.end(), kPlain.begin(), kPlain.end());
  EXPECT_EQ(head, expected);
}

TEST_F(NtKeylink, WithoutAMasterKeyNothingIsSent) {
  keys.add_user_key("user", 0x1111);
  keys.set_logging("user", true);
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(get_id_version(&id, &version), -92);
  EXPECT_EQ(std::make_pair(id, version), std::make_pair(-1, -1));
  Data data = kPlain;
  EXPECT_EQ(encipher(kCode1, kCode2, data.data()), -92);
  EXPECT_EQ(data, kPlain);
  // The user key is present and logging, so an empty log shows that -92 came from the search and
  // not from a key's answer.
  EXPECT_TRUE(keys.exchanges("user").empty());
}

TEST_F(NtKeylink, DeviceFailuresLeaveTheOutputs) {
  struct Case {
    const char* what;
    keysim::FaultSettings faults;
    int identity;
    int encipher;
  };
  // Status 1 is the forced status here because it is the one that both commands refuse.
  const Case cases[] = {
      {"open fails", {.fail_open = true}, -92, -92},
      {"send fails", {.fail_send = true}, -93, -93},
      {"receive fails", {.fail_receive = true}, -94, -94},
      {"status 1", {.force_status = 1}, -95, -95},
  };
  for (const Case& c : cases) {
    // Each round adds and removes its own key, so a fault does not carry over, while the library
    // and its static transport stay the same throughout.
    keys.add_master_key("master", 7);
    keys.set_faults("master", c.faults);
    std::int32_t id = -1, version = -1;
    EXPECT_EQ(get_id_version(&id, &version), c.identity) << c.what;
    EXPECT_EQ(std::make_pair(id, version), std::make_pair(-1, -1)) << c.what;
    Data data = kPlain;
    EXPECT_EQ(encipher(kCode1, kCode2, data.data()), c.encipher) << c.what;
    EXPECT_EQ(data, kPlain) << c.what;
    keys.remove("master");
  }
}

TEST_F(NtKeylink, EncipherAcceptsAStatusOtherThanOne) {
  keys.add_master_key("master", 7);
  keys.set_faults("master", {.force_status = 2});
  Data data = kPlain;
  EXPECT_EQ(encipher(kCode1, kCode2, data.data()), 0);
  std::int32_t id = 0, version = 0;
  EXPECT_EQ(get_id_version(&id, &version), -95);  // the identity needs status 0
}

// A working master key is present, so -46 can only come from the pointer checks, which run before
// the key is used.
TEST_F(NtKeylink, MissingPointersAreRefused) {
  keys.add_master_key("master", 7);
  std::int32_t value = 0;
  EXPECT_EQ(get_id_version(nullptr, &value), -46);
  EXPECT_EQ(get_id_version(&value, nullptr), -46);
  EXPECT_EQ(encipher(1, 2, nullptr), -46);
}

TEST_F(NtKeylink, NoDeviceStaysOpen) {
  keys.add_master_key("master", 7);
  std::int32_t id = 0, version = 0;
  Data data = kPlain;
  ASSERT_EQ(get_id_version(&id, &version), 0);  // first use sets up what lives on
  // The baseline is taken after one successful call because the transport and command objects are
  // function-local statics, built on first use; anything they keep open would otherwise look like
  // a leak.
  const int before = open_descriptors();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(get_id_version(&id, &version), 0);
    EXPECT_EQ(encipher(kCode1, kCode2, data.data()), 0);
  }
  // A failed receive happens after the key was opened, so this path must close it too.
  keys.set_faults("master", {.fail_receive = true});
  EXPECT_EQ(encipher(kCode1, kCode2, data.data()), -94);
  EXPECT_EQ(open_descriptors(), before);
}

}  // namespace
