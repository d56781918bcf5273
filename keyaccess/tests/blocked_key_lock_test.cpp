// A key lock that cannot be taken is never skipped: each export that would talk to the key
// answers -161 and sends it nothing, since going on would let processes read each other's
// answers. The library opens its lock anew in a forked child, here where the lock's file
// has been blocked.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/named_lock.h"
#include "qorv_ex.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/sim_keys.h"

namespace {

TEST(BlockedKeyLock, NoExportReachesTheKey) {
  testsupport::SimKeys keys;
  const std::string path = keys.add_user_key("k", 1);
  keys.set_logging("k", true);
  testsupport::BlockedLock blocked(platform::kUserKeyLockName);

  std::uint8_t value = 0, a = 1, b = 2, c = 3, d = 4;
  std::int32_t id = 0, version = 0;
  char found[260] = {};
  const std::uint8_t block[16] = {};
  EXPECT_TRUE(testsupport::calls_in_child_answer(
      {
          {"FindPort", [&] { return FindPort(0, found); }},
          {"GetIDVersionEx", [&] { return GetIDVersionEx(&id, &version, path.c_str()); }},
          {"BReadEx", [&] { return BReadEx(0, &value, path.c_str()); }},
          {"BWriteEx", [&] { return BWriteEx(1, 0, path.c_str()); }},
          {"Calculate", [&] { return Calculate(block, &a, &b, &c, &d); }},
      },
      platform::kKeyLockUnavailable));
  EXPECT_TRUE(keys.exchanges("k").empty());
}

}  // namespace
