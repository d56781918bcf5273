// A device lock that cannot be taken is never skipped: each export that holds it answers
// -161 and makes no entry call. The library opens its lock anew in a forked child, here where
// the lock's file has been blocked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "drv3_keys.h"
#include "platform/named_lock.h"
#include "qorv_ex3.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/child_process.h"

namespace qorv_ex3_test {
namespace {

TEST(BlockedDeviceLock, NoExportReachesTheKey) {
  Drv3Keys keys;
  const std::string path = keys.add("k");
  keys.clear_log("k");
  testsupport::BlockedLock blocked(platform::kEarlierKeyLockName);

  const pid_t child = testsupport::start_child([&] {
    std::int32_t id = 0, version = 0;
    unsigned char status = 0;
    char text[8] = {};
    std::uint8_t a = 1, b = 2, c = 3, d = 4;
    const std::uint8_t block[16] = {};
    const struct {
      const char* name;
      std::function<int()> call;
    } calls[] = {
        {"GetIDVersionEx", [&] { return GetIDVersionEx(&id, &version, path.c_str()); }},
        {"ReadStatus", [&] { return ReadStatus(&status, path.c_str()); }},
        {"ReadString", [&] { return ReadString(text, 0, 4, kFactory1, kFactory2, path.c_str()); }},
        {"Calculate", [&] { return Calculate(block, &a, &b, &c, &d); }},
    };
    bool refused = true;
    for (const auto& call : calls) {
      if (const int rc = call.call(); rc != platform::kKeyLockUnavailable) {
        std::fprintf(stderr, "%s gave %d\n", call.name, rc);
        refused = false;
      }
    }
    return refused;
  });
  EXPECT_TRUE(testsupport::child_succeeded(child));
  EXPECT_TRUE(keys.log("k").empty());
}

}  // namespace
}  // namespace qorv_ex3_test
