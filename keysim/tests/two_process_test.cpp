// Two processes sharing one simulated key lose none of each other's updates.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "keysim/key_store.h"
#include "testsupport/sim_keys.h"

namespace keysim {
namespace {

constexpr int kRounds = 200;

// Runs work in a child process and in this one at the same time; true when both succeeded.
bool in_two_processes(const std::function<bool(int)>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(work(1) ? 0 : 1);
  const bool parent_ok = work(0);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return parent_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TwoProcesses, ReadModifyWriteUpdatesAreNotLost) {
  testsupport::SimKeys keys;
  keys.add_user_key("shared", 1);
  const std::string file = keys.file("shared");
  // A 16-bit counter in memory bytes 0 and 1, incremented by both processes.
  ASSERT_TRUE(in_two_processes([&](int) {
    for (int i = 0; i < kRounds; ++i) {
      const bool ok = update_key(file, [](KeyState& key) {
        const unsigned count = key.memory[0] | key.memory[1] << 8;
        key.memory[0] = static_cast<std::uint8_t>(count + 1);
        key.memory[1] = static_cast<std::uint8_t>((count + 1) >> 8);
        return true;
      });
      if (!ok) return false;
    }
    return true;
  }));
  const KeyState key = keys.state("shared");
  EXPECT_EQ(key.memory[0] | key.memory[1] << 8, 2 * kRounds);
}

TEST(TwoProcesses, ByteWritesThroughTheDeviceAreNotLost) {
  testsupport::SimKeys keys;
  keys.add_user_key("shared", 1);
  const std::string file = keys.file("shared");
  // One process writes addresses 0 to 199, the other 256 to 455.
  ASSERT_TRUE(in_two_processes([&](int process) {
    for (int i = 0; i < kRounds; ++i) {
      const std::vector<std::uint8_t> report = {kWriteReportId, 0x07, 0x08, 0x11,
                                                static_cast<std::uint8_t>(process == 0 ? 0x40 : 0x60),
                                                static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1)};
      if (!device_set_feature(file, report.data(), report.size())) return false;
    }
    return true;
  }));
  const KeyState key = keys.state("shared");
  for (int process = 0; process < 2; ++process)
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(key.memory[process * 256 + i], i + 1) << process << " " << i;
}

}  // namespace
}  // namespace keysim
