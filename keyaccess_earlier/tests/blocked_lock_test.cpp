// A device lock that cannot be taken is never skipped: each export that holds it answers
// -161 and makes no entry call. So also where another user has taken the lock folder: the
// library cannot claim the key, so nothing else would order the processes. The library opens
// its lock anew in a forked child, here where the lock's file, or its folder, has been
// blocked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drv3_keys.h"
#include "platform/named_lock.h"
#include "qorv_ex3.h"
#include "testsupport/blocked_lock.h"

namespace qorv_ex3_test {
namespace {

// The exports that hold the lock, on the key at `path`, with room for their answers.
struct LockedExports {
  std::vector<testsupport::NamedCall> calls() {
    return {
        {"GetIDVersionEx", [this] { return GetIDVersionEx(&id, &version, path.c_str()); }},
        {"ReadStatus", [this] { return ReadStatus(&status, path.c_str()); }},
        {"ReadString", [this] { return ReadString(text, 0, 4, kFactory1, kFactory2, path.c_str()); }},
        {"Calculate", [this] { return Calculate(block, &a, &b, &c, &d); }},
    };
  }

  std::string path;
  std::int32_t id = 0, version = 0;
  unsigned char status = 0;
  char text[8] = {};
  std::uint8_t a = 1, b = 2, c = 3, d = 4;
  const std::uint8_t block[16] = {};
};

TEST(BlockedDeviceLock, NoExportReachesTheKey) {
  Drv3Keys keys;
  const std::string path = keys.add("k");
  keys.clear_log("k");
  testsupport::BlockedLock blocked(platform::kEarlierKeyLockName);

  LockedExports exports{path};
  EXPECT_TRUE(testsupport::calls_in_child_answer(exports.calls(), platform::kKeyLockUnavailable));
  EXPECT_TRUE(keys.log("k").empty());
}

TEST(BlockedDeviceLock, NoExportReachesTheKeyWhereAnotherUserTookTheLockFolder) {
  Drv3Keys keys;
  const std::string path = keys.add("k");
  keys.clear_log("k");
  const testsupport::SquattedLockFolder squatted;

  LockedExports exports{path};
  EXPECT_TRUE(testsupport::calls_in_child_answer(exports.calls(), platform::kKeyLockUnavailable));
  EXPECT_TRUE(keys.log("k").empty());
  EXPECT_TRUE(squatted.untouched());
}

}  // namespace
}  // namespace qorv_ex3_test
