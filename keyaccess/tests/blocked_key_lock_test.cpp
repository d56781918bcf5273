// A key lock that cannot be taken is never skipped: each export that would talk to the key
// answers -161 and sends it nothing, since going on would let processes read each other's
// answers. The library opens its lock anew in a forked child, here where the lock's file
// has been blocked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/named_lock.h"
#include "qorv_ex.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/child_process.h"
#include "testsupport/sim_keys.h"

namespace {

TEST(BlockedKeyLock, NoExportReachesTheKey) {
  testsupport::SimKeys keys;
  const std::string path = keys.add_user_key("k", 1);
  keys.set_logging("k", true);
  testsupport::BlockedLock blocked(platform::kUserKeyLockName);

  const pid_t child = testsupport::start_child([&] {
    std::uint8_t value = 0, a = 1, b = 2, c = 3, d = 4;
    std::int32_t id = 0, version = 0;
    char found[260] = {};
    const std::uint8_t block[16] = {};
    const struct {
      const char* name;
      std::function<int()> call;
    } calls[] = {
        {"FindPort", [&] { return FindPort(0, found); }},
        {"GetIDVersionEx", [&] { return GetIDVersionEx(&id, &version, path.c_str()); }},
        {"BReadEx", [&] { return BReadEx(0, &value, path.c_str()); }},
        {"BWriteEx", [&] { return BWriteEx(1, 0, path.c_str()); }},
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
  EXPECT_TRUE(keys.exchanges("k").empty());
}

}  // namespace
