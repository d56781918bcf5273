// The BlockKey of the user-key commands: its lock is the named lock, held around each
// command and free between them, and its commands reach the transport with the KeyPath;
// over a simulated key, a failing command is tried three times at most.
#include "keycore/runs/user_key_block_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "keycore/hid_key_transport.h"
#include "keycore/runs/block_runner.h"
#include "keycore/runs/key_holds.h"
#include "keysim/key_store.h"
#include "platform/named_lock.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess::runs {
namespace {

constexpr const char* kLockName = "runs_test_lock";

// Answers every command with status 0, type 3 and flow 0, and notes whether the named lock
// was held while it was asked.
class ProbingTransport : public KeyTransport {
 public:
  struct Seen {
    std::uint8_t command;
    std::string key_path;
    bool lock_held;
  };
  std::vector<Seen> seen;

  int exchange(const char* key_path, const std::uint8_t* command, std::size_t, std::uint8_t* reply,
               std::size_t m) override {
    seen.push_back({command[3], key_path ? key_path : "(null)", platform::named_lock_is_held(kLockName)});
    for (std::size_t i = 0; i < m; ++i) reply[i] = 0;
    if (command[3] == 0x02) reply[1] = 3;
    return 0;
  }
};

class UserKeyBlockKeyTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir_;
  testsupport::ScopedEnv lock_dir_{"QORV_LOCK_DIR", dir_.path()};
  platform::NamedLock lock_{kLockName};
  ProbingTransport transport_;
  UserKeyCommands commands_{transport_};
};

TEST_F(UserKeyBlockKeyTest, EachCommandRunsUnderTheNamedLockWithTheKeyPath) {
  UserKeyBlockKey key(commands_, lock_, "sim:k");
  const auto set = std::vector<std::uint8_t>(48, 0x0C);
  BufferBlocks source(set);
  KeyRegisters registers;
  ASSERT_FALSE(platform::named_lock_is_held(kLockName));
  EXPECT_EQ(run_blocks(key, source, registers, 48, 0, JumpMode::FromKeyType), 0);
  std::uint8_t out[8];
  EXPECT_EQ(decipher_piece(key, DecodeKey{}, set.data(), out), 0);
  EXPECT_EQ(run_block_held(key, set.data(), registers, Tries::Once), 0);
  EXPECT_FALSE(platform::named_lock_is_held(kLockName));

  ASSERT_EQ(transport_.seen.size(), 6u);
  const std::uint8_t expected[] = {0x02, 0x05, 0x05, 0x05, 0x04, 0x03};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(transport_.seen[i].command, expected[i]) << i;
    EXPECT_EQ(transport_.seen[i].key_path, "sim:k") << i;
    EXPECT_TRUE(transport_.seen[i].lock_held) << i;
  }
}

TEST_F(UserKeyBlockKeyTest, ANullKeyPathMeansTheFirstKey) {
  UserKeyBlockKey key(commands_, lock_, nullptr);
  std::int32_t type = 0;
  EXPECT_EQ(key.get_type(type), 0);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(transport_.seen.at(0).key_path, "(null)");
}

TEST(Tries, AFailingCommandIsIssuedThreeTimesAtMost) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("KEYSIM_DIR", dir.path());
  testsupport::ScopedEnv lock_dir("QORV_LOCK_DIR", dir.path());
  const std::string file = keysim::state_file(dir.path(), "sim:k");
  ASSERT_TRUE(keysim::write_key(file, keysim::make_user_key(9)));
  HidKeyTransport transport(user_key_identifiers());
  UserKeyCommands commands(transport);
  platform::NamedLock lock("tries_test_lock");
  UserKeyBlockKey key(commands, lock, "sim:k");
  auto fail_next = [&](std::uint32_t n) {
    keysim::update_key(file, [&](keysim::KeyState& k) {
      k.faults.fail_next = n;
      return true;
    });
  };
  const std::uint8_t piece[kPieceBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint8_t out[kPieceBytes];
  fail_next(2);
  EXPECT_EQ(decipher_piece(key, DecodeKey{}, piece, out), 0);
  fail_next(3);
  EXPECT_EQ(decipher_piece(key, DecodeKey{}, piece, out), kSendFailed);
  EXPECT_EQ(decipher_piece(key, DecodeKey{}, piece, out), 0);  // the fault is used up
}

}  // namespace
}  // namespace keyaccess::runs
