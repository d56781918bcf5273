#include "platform/named_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>
#include <vector>

#include "testsupport/scratch_dir.h"

namespace {

// A read-modify-write of a counter file that loses updates unless the lock orders it.
void bump(const std::string& file) {
  int value = 0;
  {
    std::ifstream in(file);
    in >> value;
  }
  std::ofstream(file, std::ios::trunc) << value + 1;
}

TEST(NamedLock, OrdersProcessesAndThreads) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("XDG_RUNTIME_DIR", dir.path());
  const std::string counter = dir.file("counter");
  constexpr int kRounds = 200;

  auto work = [&] {
    platform::NamedLock lock("test_lock");
    for (int i = 0; i < kRounds; ++i) {
      platform::NamedLockHold hold(lock);
      bump(counter);
    }
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    work();
    _exit(0);
  }
  platform::NamedLock shared("test_lock");
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        platform::NamedLockHold hold(shared);
        bump(counter);
      }
    });
  for (auto& t : threads) t.join();
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));

  int value = 0;
  std::ifstream(counter) >> value;
  EXPECT_EQ(value, 3 * kRounds);
}

TEST(NamedLock, ReleasedWhenItsHolderDies) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("XDG_RUNTIME_DIR", dir.path());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::NamedLock lock("dying");
    lock.lock();
    _exit(0);  // never unlocks
  }
  waitpid(child, nullptr, 0);
  platform::NamedLock lock("dying");
  ASSERT_TRUE(lock.is_open());
  lock.lock();  // would wait forever if the dead holder kept it
  lock.unlock();
}

}  // namespace
