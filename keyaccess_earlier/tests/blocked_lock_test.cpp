// A device lock that cannot be taken is never skipped: each export that holds it answers
// -161 and makes no entry call. The library opens its lock anew in a forked child, here where
// the lock's file has been blocked.
#include <gtest/gtest.h>

#include "drv3_keys.h"
#include "platform/named_lock.h"
#include "qorv_ex3.h"
#include "testsupport/blocked_lock.h"

namespace qorv_ex3_test {
namespace {

TEST(BlockedDeviceLock, NoExportReachesTheKey) {
  Drv3Keys keys;
  const std::string path = keys.add("k");
  keys.clear_log("k");
  testsupport::BlockedLock blocked(platform::kEarlierKeyLockName);

  std::int32_t id = 0, version = 0;
  unsigned char status = 0;
  char text[8] = {};
  std::uint8_t a = 1, b = 2, c = 3, d = 4;
  const std::uint8_t block[16] = {};
  EXPECT_TRUE(testsupport::calls_in_child_answer(
      {
          {"GetIDVersionEx", [&] { return GetIDVersionEx(&id, &version, path.c_str()); }},
          {"ReadStatus", [&] { return ReadStatus(&status, path.c_str()); }},
          {"ReadString", [&] { return ReadString(text, 0, 4, kFactory1, kFactory2, path.c_str()); }},
          {"Calculate", [&] { return Calculate(block, &a, &b, &c, &d); }},
      },
      platform::kKeyLockUnavailable));
  EXPECT_TRUE(keys.log("k").empty());
}

}  // namespace
}  // namespace qorv_ex3_test
