/*
 * Counts attached keys by asking for one after another until a call fails, and checks the warning
 * for several keys.
 */
#include "keytool/key_access.h"

#include <gtest/gtest.h>

#include "fake_controls.h"

namespace keytool {
namespace {

TEST(CountKeys, CountsUntilTheFirstFailureWhichEmptiesThePath) {
  for (int attached : {0, 1, 3}) {
    testing::FakeKeys keys;
    keys.attached = attached;
    std::string path = "old";
    EXPECT_EQ(CountKeys(keys, path), attached);
    EXPECT_EQ(path, "");
    // One call per key plus the one that fails and ends the count.
    EXPECT_EQ(keys.calls, attached + 1);
  }
}

TEST(CountKeys, WarningNamesTheCount) {
  EXPECT_EQ(SeveralKeysText(2),
            "计算机发现当前插有2把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！");
}

}  // namespace
}  // namespace keytool
