// A key lock that cannot be taken is never skipped: each export that would talk to the key
// answers -161 and sends it nothing, since going on would let processes read each other's
// answers. Where another user has taken the lock folder itself, the library's claim on the
// key orders the processes alone, and every export works. The library opens its lock anew
// in a forked child, here where the lock's file, or its folder, has been blocked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/named_lock.h"
#include "qorv_ex.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/sim_keys.h"

namespace {

// The exports that talk to the key, on the key at `path`, with room for their answers.
struct KeyExports {
  std::vector<testsupport::NamedCall> calls() {
    return {
        {"FindPort", [this] { return FindPort(0, found); }},
        {"GetIDVersionEx", [this] { return GetIDVersionEx(&id, &version, path.c_str()); }},
        {"BReadEx", [this] { return BReadEx(0, &value, path.c_str()); }},
        {"BWriteEx", [this] { return BWriteEx(1, 0, path.c_str()); }},
        {"Calculate", [this] { return Calculate(block, &a, &b, &c, &d); }},
    };
  }

  std::string path;
  std::uint8_t value = 0, a = 1, b = 2, c = 3, d = 4;
  std::int32_t id = 0, version = 0;
  char found[260] = {};
  const std::uint8_t block[16] = {};
};

TEST(BlockedKeyLock, NoExportReachesTheKey) {
  testsupport::SimKeys keys;
  const std::string path = keys.add_user_key("k", 1);
  keys.set_logging("k", true);
  testsupport::BlockedLock blocked(platform::kUserKeyLockName);

  KeyExports exports{path};
  EXPECT_TRUE(testsupport::calls_in_child_answer(exports.calls(), platform::kKeyLockUnavailable));
  EXPECT_TRUE(keys.exchanges("k").empty());
}

TEST(BlockedKeyLock, EveryExportWorksWhereAnotherUserTookTheLockFolder) {
  testsupport::SimKeys keys;
  const std::string path = keys.add_user_key("k", 1);
  keys.set_logging("k", true);
  const testsupport::SquattedLockFolder squatted;

  KeyExports exports{path};
  EXPECT_TRUE(testsupport::calls_in_child_answer(exports.calls(), 0));
  EXPECT_FALSE(keys.exchanges("k").empty());
  EXPECT_TRUE(squatted.untouched());
}

}  // namespace
