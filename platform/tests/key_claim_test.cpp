#include "platform/key_claim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/named_lock.h"
#include "testsupport/scratch_dir.h"

namespace {

// Whether anyone holds a flock on the file: a look through a file of its own.
bool is_claimed(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool claimed = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return claimed;
}

class KeyClaimTest : public ::testing::Test {
 protected:
  KeyClaimTest() {
    dir_.write_file("a", "");
    dir_.write_file("b", "");
  }

  platform::KeyClaim claim(const std::string& key) {
    return platform::KeyClaim(key, [this, key] {
      ++opens_;
      return ::open(dir_.file(key).c_str(), O_RDONLY | O_CLOEXEC);
    });
  }
  bool claimed(const std::string& key) const { return is_claimed(dir_.file(key)); }

  testsupport::ScratchDir dir_;
  testsupport::ScopedEnv lock_dir_{"QORV_LOCK_DIR", dir_.path()};
  int opens_ = 0;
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
  EXPECT_TRUE(claim("a").held());
  EXPECT_EQ(opens_, 1);  // the hold has it already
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
  EXPECT_FALSE(platform::KeyClaim("gone", [] { return -1; }).held());
  platform::NamedLock lock("claims");
  ASSERT_TRUE(lock.lock());
  EXPECT_FALSE(platform::KeyClaim("gone", [] { return -1; }).held());
  lock.unlock();
}

}  // namespace
