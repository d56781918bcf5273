// The hold sequence and the encipherment of halves, over stand-in entries that record each
// call and whether the master-key lock was held at that moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masterkey/master_key_session.h"
#include "platform/named_lock.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/scratch_dir.h"

namespace masterkey {
namespace {

// Checks the order of calls in a hold and the handling of halves without a library or a key. The
// fake entries append their name and the lock's state at that moment to a shared list, which the
// tests compare with the sequence they expect. That list and the counters are globals, because the
// entries are plain function pointers with no room for a context, so they must be reset before
// each run.
bool master_key_lock_is_held() { return platform::named_lock_is_held(platform::kMasterKeyLockName); }

// The defaulted comparison lets a whole sequence be matched at once, order and lock state
// together.
struct Call {
  std::string what;
  bool locked = false;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;
int fail_encipher_call = 0;  // 1-based call of the encipher entry that fails; 0: none fails
int encipher_calls = 0;

int fake_open_device() {
  calls.push_back({"open", master_key_lock_is_held()});
  return 0;
}
int fake_get_id_version(std::int32_t* id, std::int32_t* version) {
  calls.push_back({"id", master_key_lock_is_held()});
  *id = 0x1234;
  *version = 17;
  return 0;
}
// "Enciphers" by adding k1 to every byte, so each half shows that it passed through.
int fake_encipher(std::int32_t k1, std::int32_t, std::uint8_t* data) {
  calls.push_back({"enc", master_key_lock_is_held()});
  // Counts first, then compares: with 2 the first call passes and the second fails before it
  // changes data. The count starts at 1, so 0 never matches.
  if (++encipher_calls == fail_encipher_call) return -94;
  for (int i = 0; i < 8; ++i) data[i] = static_cast<std::uint8_t>(data[i] + k1);
  return 0;
}

class MasterKeyHold : public ::testing::Test {
 protected:
  // Also called by hand where one test makes several runs.
  void SetUp() override {
    calls.clear();
    fail_encipher_call = 0;
    encipher_calls = 0;
  }
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  // The entries are matched by position, so their order must stay that of MasterKeyEntries.
  MasterKey key{{fake_open_device, fake_get_id_version, fake_encipher}};
};

// Expected without the lock, since hold() calls this entry before it takes the lock.
const Call kOpen{"open", false};
const Call kId{"id", true};
const Call kEnc{"enc", true};

TEST_F(MasterKeyHold, OpensTheDeviceThenCallsUnderTheLock) {
  std::int32_t id = 0, version = 0;
  ASSERT_EQ(key.get_id_version(id, version), 0);
  EXPECT_EQ(id, 0x1234);
  EXPECT_EQ(version, 17);
  EXPECT_EQ(calls, (std::vector<Call>{kOpen, kId}));
  EXPECT_FALSE(master_key_lock_is_held());
}

std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

TEST_F(MasterKeyHold, OneHoldPerHalfOrOneForTheOperation) {
  const auto plain = counting(24);
  std::vector<std::uint8_t> out(24, 0xEE);
  EncipherResult r = key.encipher(1, 0, plain, out, HoldPer::kHalf);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.halves, 3u);
  // 24 bytes are three halves, and each has its own open and its own hold.
  EXPECT_EQ(calls, (std::vector<Call>{kOpen, kEnc, kOpen, kEnc, kOpen, kEnc}));
  EXPECT_EQ(out[0], 1);
  // The last input byte is 23 and k1 is 1, so 24 shows that the third half landed in its own
  // place.
  EXPECT_EQ(out[23], 24);

  calls.clear();
  r = key.encipher(1, 0, plain, out, HoldPer::kOperation);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.halves, 3u);
  EXPECT_EQ(calls, (std::vector<Call>{kOpen, kEnc, kEnc, kEnc}));
  EXPECT_FALSE(master_key_lock_is_held());
}

TEST_F(MasterKeyHold, TheFirstFailingHalfStopsAndIsNotWritten) {
  for (HoldPer holds : {HoldPer::kHalf, HoldPer::kOperation}) {
    // Clears what the previous way of holding left behind; it has to come before the next line,
    // because it also zeroes fail_encipher_call.
    SetUp();
    fail_encipher_call = 2;
    const auto plain = counting(32);
    std::vector<std::uint8_t> out(32, 0xEE);
    const EncipherResult r = key.encipher(1, 0, plain, out, holds);
    EXPECT_EQ(r.code, -94);
    EXPECT_EQ(r.halves, 1u);
    // The third and fourth halves are not even tried.
    EXPECT_EQ(encipher_calls, 2);
    std::vector<std::uint8_t> expected(32, 0xEE);
    // Only the first half is written, 0 to 7 becoming 1 to 8; the other 24 bytes keep their fill.
    for (int i = 0; i < 8; ++i) expected[i] = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(master_key_lock_is_held());
  }
}

TEST_F(MasterKeyHold, OnlyWholeHalvesThatBothBuffersHold) {
  const auto plain = counting(20);  // two whole halves and a tail
  std::vector<std::uint8_t> out(20, 0xEE);
  EXPECT_EQ(key.encipher(1, 0, plain, out, HoldPer::kOperation).halves, 2u);
  // 20 / 8 gives two halves, so writing ends at byte 15 and the four-byte tail is left alone.
  EXPECT_EQ(out[16], 0xEE);
  std::vector<std::uint8_t> short_out(8, 0xEE);
  // The shorter buffer decides: min(20, 8) / 8 is one half.
  EXPECT_EQ(key.encipher(1, 0, plain, short_out, HoldPer::kOperation).halves, 1u);
}

TEST_F(MasterKeyHold, EnciphersInPlace) {
  auto bytes = counting(16);
  // Works on shared storage because each half is copied to a local array, enciphered there and
  // then written back.
  EXPECT_EQ(key.encipher(1, 0, bytes, bytes, HoldPer::kHalf).halves, 2u);
  auto expected = counting(16);
  for (auto& byte : expected) ++byte;
  EXPECT_EQ(bytes, expected);
}

TEST_F(MasterKeyHold, NoCallWhenTheLockCannotBeOpened) {
  testsupport::BlockedLock blocked(platform::kMasterKeyLockName);
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(key.get_id_version(id, version), kMasterKeyLockUnavailable);
  EXPECT_EQ(id, -1);
  const auto plain = counting(16);
  std::vector<std::uint8_t> out(16, 0xEE);
  const EncipherResult r = key.encipher(1, 0, plain, out, HoldPer::kHalf);
  EXPECT_EQ(r.code, kMasterKeyLockUnavailable);
  EXPECT_EQ(r.halves, 0u);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  // The open entry runs before the lock is tried and may appear; an id or enc here would be a call
  // made without the lock.
  for (const Call& call : calls) EXPECT_EQ(call.what, "open");
}

}  // namespace
}  // namespace masterkey
