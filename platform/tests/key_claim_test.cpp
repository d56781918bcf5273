#include "platform/key_claim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/named_lock.h"
#include "testsupport/lock_look.h"
#include "testsupport/scratch_dir.h"

namespace {

class KeyClaimTest : public ::testing::Test {
 protected:
  KeyClaimTest() {
    dir_.write_file("a", "");
    dir_.write_file("b", "");
  }

  platform::KeyClaim claim(const std::string& key) { return platform::KeyClaim({dir_.file(key)}); }
  bool claimed(const std::string& key) const { return testsupport::is_flocked(dir_.file(key)); }

  testsupport::ScratchDir dir_;
  testsupport::ScopedEnv lock_dir_{"QORV_LOCK_DIR", dir_.path()};
};

TEST_F(KeyClaimTest, OutsideAHoldLastsAsLongAsTheClaim) {
  {
    const platform::KeyClaim held = claim("a");
    EXPECT_TRUE(held.held());
    EXPECT_TRUE(claimed("a"));
  }
  EXPECT_FALSE(claimed("a"));
}

// The exchanges of one hold reach the key with no other process's in between; a hold that
// moves to another key lets the first go, and the key is let go with the named lock.
TEST_F(KeyClaimTest, InAHoldLastsUntilTheHoldEnds) {
  platform::NamedLock lock("claims");
  ASSERT_TRUE(lock.lock());
  EXPECT_TRUE(claim("a").held());
  EXPECT_TRUE(claimed("a"));
  // The hold has it already: the name is not opened again.
  std::filesystem::rename(dir_.file("a"), dir_.file("a-aside"));
  EXPECT_TRUE(claim("a").held());
  std::filesystem::rename(dir_.file("a-aside"), dir_.file("a"));
  EXPECT_TRUE(claim("b").held());
  EXPECT_FALSE(claimed("a"));
  EXPECT_TRUE(claimed("b"));
  lock.unlock();
  EXPECT_FALSE(claimed("b"));
}

// A hold of another lock, taken inside the first, reaches the key that the first claimed
// rather than waiting for it, and leaves it claimed when it ends.
TEST_F(KeyClaimTest, ANestedHoldUsesTheKeyOfTheHoldAroundIt) {
  platform::NamedLock outer("claims");
  platform::NamedLock inner("other_claims");
  ASSERT_TRUE(outer.lock());
  EXPECT_TRUE(claim("a").held());
  ASSERT_TRUE(inner.lock());
  EXPECT_TRUE(claim("a").held());
  inner.unlock();
  EXPECT_TRUE(claimed("a"));
  outer.unlock();
  EXPECT_FALSE(claimed("a"));
}

TEST_F(KeyClaimTest, IsNotHeldWhenTheKeysLockFileCannotBeOpened) {
  EXPECT_FALSE(claim("gone").held());
  platform::NamedLock lock("claims");
  ASSERT_TRUE(lock.lock());
  EXPECT_FALSE(claim("gone").held());
  lock.unlock();
}

}  // namespace
