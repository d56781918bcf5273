#include "platform/named_lock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "testsupport/child_process.h"
#include "testsupport/other_user.h"
#include "testsupport/scratch_dir.h"

namespace {

// Memory that forked children share with the test.
template <class T>
class SharedMemory {
 public:
  SharedMemory() {
    void* memory = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    value_ = new (memory) T();
  }
  ~SharedMemory() {
    value_->~T();
    ::munmap(value_, sizeof(T));
  }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  T* operator->() { return value_; }
  T& operator*() { return *value_; }

 private:
  T* value_;
};

// A read-modify-write that loses updates unless the lock orders it.
void bump(std::atomic<int>& counter) {
  const int value = counter.load();
  std::this_thread::yield();
  counter.store(value + 1);
}

// A read-modify-write of a counter file that loses updates unless the lock orders it.
void bump(const std::string& file) {
  int value = 0;
  {
    std::ifstream in(file);
    in >> value;
  }
  std::ofstream(file, std::ios::trunc) << value + 1;
}

int read_counter(const std::string& file) {
  int value = 0;
  std::ifstream(file) >> value;
  return value;
}

// Bumps the counter file rounds times, each time in a hold of the lock.
bool bump_in_holds(platform::NamedLock& lock, const std::string& counter, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    platform::NamedLockHold hold(lock);
    if (!hold.held()) return false;
    bump(counter);
  }
  return true;
}

// A variable removed for the life of the object.
class UnsetEnv {
 public:
  explicit UnsetEnv(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) old_ = value;
    ::unsetenv(name);
  }
  ~UnsetEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
  }
  UnsetEnv(const UnsetEnv&) = delete;
  UnsetEnv& operator=(const UnsetEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Wherever the lock's files lie: in a folder named for them, one made for them when it is
// missing, or the user's own when none is named.
TEST(NamedLock, OrdersProcessesAndThreads) {
  testsupport::ScratchDir dir;
  const std::string counter = dir.file("counter");
  constexpr int kRounds = 200;
  for (const std::string& runtime : {dir.path(), dir.file("missing"), std::string()}) {
    testsupport::ScopedEnv env("QORV_LOCK_DIR", runtime);
    dir.write_file("counter", "0");
    auto work = [&] {
      platform::NamedLock lock("test_lock");
      for (int i = 0; i < kRounds; ++i) {
        platform::NamedLockHold hold(lock);
        if (!hold.held()) return false;
        bump(counter);
      }
      return true;
    };
    const pid_t child = testsupport::start_child(work);
    platform::NamedLock shared("test_lock");
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
          platform::NamedLockHold hold(shared);
          EXPECT_TRUE(hold.held());
          bump(counter);
        }
      });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(testsupport::child_succeeded(child)) << runtime;

    int value = 0;
    std::ifstream(counter) >> value;
    EXPECT_EQ(value, 3 * kRounds) << runtime;
  }
}

// Programs of a desktop session and those that cron, ssh or a service start meet in one
// lock, whatever their environments hold besides QORV_LOCK_DIR.
TEST(NamedLock, IsOneWhateverTheEnvironment) {
  testsupport::ScratchDir dir;
  const UnsetEnv no_lock_dir("QORV_LOCK_DIR");
  const std::string counter = dir.file("counter");
  dir.write_file("counter", "0");
  const std::string folder = platform::lock_folder();
  ASSERT_FALSE(folder.empty());

  constexpr int kRounds = 200;
  const pid_t child = testsupport::start_child([&] {
    ::clearenv();
    if (platform::lock_folder() != folder) return false;
    platform::NamedLock lock("environments");
    return bump_in_holds(lock, counter, kRounds);
  });
  platform::NamedLock lock("environments");
  EXPECT_TRUE(bump_in_holds(lock, counter, kRounds));
  EXPECT_TRUE(testsupport::child_succeeded(child));
  EXPECT_EQ(read_counter(counter), 2 * kRounds);
}

// A temp cleaner removes the lock folder while a program runs, and the next program makes
// new lock files: the running one takes those from then on.
TEST(NamedLock, OrdersLocksOpenedBeforeAndAfterTheirFolderWasRemoved) {
  testsupport::ScratchDir dir;
  const std::string locks = dir.file("locks");
  ASSERT_EQ(::mkdir(locks.c_str(), 0700), 0);
  testsupport::ScopedEnv env("QORV_LOCK_DIR", locks);
  const std::string counter = dir.file("counter");
  dir.write_file("counter", "0");
  platform::NamedLock running("removed");
  ASSERT_TRUE(bump_in_holds(running, counter, 1));
  ASSERT_EQ(platform::lock_folder(), locks);
  std::filesystem::remove_all(locks);

  constexpr int kRounds = 200;
  const pid_t next = testsupport::start_child([&] {
    platform::NamedLock lock("removed");
    return bump_in_holds(lock, counter, kRounds);
  });
  EXPECT_TRUE(bump_in_holds(running, counter, kRounds));
  EXPECT_TRUE(testsupport::child_succeeded(next));
  EXPECT_EQ(read_counter(counter), 2 * kRounds + 1);
}

// A link, folder or pipe at the lock file's name makes the lock unavailable, never skipped:
// the guarded call is not made. Once the name is clear again the same lock works.
TEST(NamedLock, IsNeverSkippedWhenItsFileCannotBeOpened) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("QORV_LOCK_DIR", dir.path());
  dir.write_file("elsewhere", "");
  const std::string file = platform::lock_file("planted");
  ASSERT_EQ(file, dir.file("qorv-planted.lock"));
  const struct {
    const char* what;
    std::function<int()> plant;
  } plants[] = {
      {"a dangling link", [&] { return ::symlink(dir.file("nowhere").c_str(), file.c_str()); }},
      {"a link to another file", [&] { return ::symlink(dir.file("elsewhere").c_str(), file.c_str()); }},
      {"a folder", [&] { return ::mkdir(file.c_str(), 0700); }},
      {"a pipe", [&] { return ::mkfifo(file.c_str(), 0600); }},
  };
  for (const auto& plant : plants) {
    ASSERT_EQ(plant.plant(), 0) << plant.what;
    platform::NamedLock lock("planted");
    EXPECT_FALSE(lock.is_open()) << plant.what;
    bool called = false;
    const int rc = platform::with_named_lock(lock, [&] {
      called = true;
      return 0;
    });
    EXPECT_EQ(rc, platform::kKeyLockUnavailable) << plant.what;
    EXPECT_FALSE(called) << plant.what;
    EXPECT_FALSE(platform::named_lock_is_held("planted")) << plant.what;

    std::filesystem::remove(file);
    EXPECT_EQ(platform::with_named_lock(lock, [] { return platform::named_lock_is_held("planted") ? 0 : 1; }), 0)
        << plant.what;
    std::filesystem::remove(file);
  }
  EXPECT_EQ(dir.read_file("elsewhere"), "");
}

// What a lock does where no lock folder can be had: one whose holders claim the key is
// taken without files, any other is not; and nothing is written where the folder was
// looked for. Empty when so, else what went otherwise.
std::string works_without_folder(const std::string& name) {
  std::string wrong;
  if (!platform::lock_folder().empty()) wrong += " a folder is used: " + platform::lock_folder() + ";";
  platform::NamedLock refused(name);
  bool called = false;
  const int rc = platform::with_named_lock(refused, [&] {
    called = true;
    return 0;
  });
  if (rc != platform::kKeyLockUnavailable || called) wrong += " a lock of holders that claim nothing is taken;";
  platform::NamedLock claiming(name, platform::WithoutFolder::ClaimTheKeyOnly);
  if (platform::with_named_lock(claiming, [] { return 0; }) != 0) wrong += " a lock of holders that claim the key is not taken;";
  return wrong;
}

// A folder that another user has taken, or may write to, is not used: that user could
// block the locks or plant links there.
TEST(NamedLock, LivesWhereNoOtherUserCanWrite) {
  testsupport::ScratchDir dir;
  const std::string folder = dir.file("locks");
  const std::string own = dir.file("own");
  ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
  const struct {
    const char* what;
    std::function<void()> make;
    bool by_another_user = false;
  } squats[] = {
      {"a folder that others may write to",
       [&] {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
       }},
      {"a sticky folder that others may write to",
       [&] {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
       }},
      {"a link to a folder of the user's own", [&] { ASSERT_EQ(::symlink(own.c_str(), folder.c_str()), 0); }},
      {"a file", [&] { dir.write_file("locks", ""); }},
      {"another user's folder",
       [&] {
         ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
         testsupport::give_to(folder, testsupport::unused_uid());
       },
       true},
  };
  testsupport::ScopedEnv env("QORV_LOCK_DIR", folder);
  for (const auto& squat : squats) {
    if (squat.by_another_user && !testsupport::can_act_as_other_users()) continue;  // as root only
    squat.make();
    EXPECT_EQ(works_without_folder("squatted"), "") << squat.what;
    EXPECT_TRUE(std::filesystem::is_empty(own)) << squat.what;
    const auto status = std::filesystem::symlink_status(folder);
    if (std::filesystem::is_directory(status)) {
      EXPECT_TRUE(std::filesystem::is_empty(folder)) << squat.what;
    } else if (std::filesystem::is_regular_file(status)) {
      EXPECT_EQ(dir.read_file("locks"), "") << squat.what;
    }
    std::filesystem::remove(folder);
  }
}

// Without QORV_LOCK_DIR: another user has made the user's runtime folder, or the folder in
// /tmp, first, as a folder, a link or a file.
TEST(NamedLock, LivesInTheUsersOwnFolderWhateverAnotherUserMadeFirst) {
  if (!testsupport::can_act_as_other_users()) GTEST_SKIP() << "needs another user: run as root";
  const uid_t user = testsupport::unused_uid();
  const std::string runtime = "/run/user/" + std::to_string(user);
  const std::string temporary = "/tmp/qorv-" + std::to_string(user);
  testsupport::ScratchDir elsewhere;
  ::chmod(elsewhere.path().c_str(), 0777);
  // Made by root, the other user here; each is removed again before the next.
  const struct {
    const char* what;
    std::string path;
    std::function<int()> make;
    std::string expected_folder;
  } squats[] = {
      {"another user's runtime folder", runtime, [&] { return ::mkdir(runtime.c_str(), 0755); }, temporary},
      {"another user's folder in /tmp", temporary, [&] { return ::mkdir(temporary.c_str(), 01777); }, ""},
      {"a link in /tmp", temporary, [&] { return ::symlink(elsewhere.path().c_str(), temporary.c_str()); }, ""},
      {"a file in /tmp", temporary, [&] { return ::mknod(temporary.c_str(), S_IFREG | 0644, 0); }, ""},
  };
  const UnsetEnv no_lock_dir("QORV_LOCK_DIR");
  ASSERT_TRUE(platform::files::make_dirs("/run/user", 0755));
  for (const auto& squat : squats) {
    ASSERT_EQ(squat.make(), 0) << squat.what;
    const pid_t child = testsupport::start_child_as(user, [&] {
      if (platform::lock_folder() != squat.expected_folder) {
        std::fprintf(stderr, "lock folder %s\n", platform::lock_folder().c_str());
        return false;
      }
      if (!squat.expected_folder.empty()) return true;
      const std::string wrong = works_without_folder("squatted");
      std::fprintf(stderr, "%s", wrong.c_str());
      return wrong.empty();
    });
    EXPECT_TRUE(testsupport::child_succeeded(child)) << squat.what;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << squat.what;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(squat.path))) {
      EXPECT_TRUE(std::filesystem::is_empty(squat.path)) << squat.what;
    }
    std::filesystem::remove_all(runtime);
    std::filesystem::remove_all(temporary);
  }
}

// A program that opened its lock before the user logged in, and so before the user had a
// runtime folder, meets the programs started since in that folder.
TEST(NamedLock, MeetsTheProgramsStartedAfterTheUserGotARuntimeFolder) {
  if (!testsupport::can_act_as_other_users()) GTEST_SKIP() << "needs another user: run as root";
  const uid_t user = testsupport::unused_uid();
  const std::string runtime = "/run/user/" + std::to_string(user);
  const UnsetEnv no_lock_dir("QORV_LOCK_DIR");
  ASSERT_TRUE(platform::files::make_dirs("/run/user", 0755));
  int opened[2], logged_in[2], held[2], done[2];
  for (int* pipe : {opened, logged_in, held, done}) ASSERT_EQ(::pipe(pipe), 0);
  const auto signal = [](int fd) { return ::write(fd, "x", 1) == 1; };
  const auto await = [](int fd) {
    char c;
    return ::read(fd, &c, 1) == 1;
  };
  const pid_t early = testsupport::start_child_as(user, [&] {
    platform::NamedLock lock("login");
    if (!signal(opened[1]) || !await(logged_in[0]) || !lock.lock()) return false;
    const bool told = signal(held[1]) && await(done[0]);
    lock.unlock();
    return told;
  });
  ASSERT_TRUE(await(opened[0]));
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  testsupport::give_to(runtime, user);
  ASSERT_TRUE(signal(logged_in[1]));
  ASSERT_TRUE(await(held[0]));
  const pid_t later = testsupport::start_child_as(user, [&] {
    return platform::lock_folder() == runtime && platform::named_lock_is_held("login");
  });
  EXPECT_TRUE(testsupport::child_succeeded(later));
  EXPECT_TRUE(signal(done[1]));
  EXPECT_TRUE(testsupport::child_succeeded(early));
  for (int* pipe : {opened, logged_in, held, done}) {
    ::close(pipe[0]);
    ::close(pipe[1]);
  }
  std::filesystem::remove_all(runtime);
  std::filesystem::remove_all("/tmp/qorv-" + std::to_string(user));
}

TEST(NamedLock, ReleasedWhenItsHolderDies) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("QORV_LOCK_DIR", dir.path());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::NamedLock lock("dying");
    _exit(lock.lock() ? 0 : 1);  // never unlocks
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  platform::NamedLock lock("dying");
  ASSERT_TRUE(lock.is_open());
  ASSERT_TRUE(lock.lock());  // would wait forever if the dead holder kept it
  lock.unlock();
}

TEST(NamedLock, ExcludesAForkedChildFromItsParent) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("QORV_LOCK_DIR", dir.path());
  // Opened before the fork, as a library opens its lock when it is loaded.
  platform::NamedLock lock("forked");
  SharedMemory<std::atomic<int>> counter;
  constexpr int kRounds = 2000;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      platform::NamedLockHold hold(lock);
      bump(*counter);
    }
    return true;
  };
  std::vector<pid_t> children;
  for (int child = 0; child < 3; ++child) children.push_back(testsupport::start_child(work));
  work();
  for (pid_t child : children) EXPECT_TRUE(testsupport::child_succeeded(child));
  EXPECT_EQ(counter->load(), 4 * kRounds);
}

// Forks while a hold is in progress: in another thread, or in the forking thread itself.
// The child gets the lock only once the parent has let it go, and its holds go on working.
TEST(NamedLock, AForkDuringAHoldLeavesTheChildAWorkingLock) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("QORV_LOCK_DIR", dir.path());
  for (const bool forking_thread_holds : {false, true}) {
    platform::NamedLock lock("forked_in_hold");
    SharedMemory<std::atomic<bool>> parent_released;
    std::atomic<bool> forked{false};
    std::thread holder;
    if (forking_thread_holds) {
      ASSERT_TRUE(lock.lock());
    } else {
      std::atomic<bool> held{false};
      holder = std::thread([&] {
        EXPECT_TRUE(lock.lock());
        held = true;
        while (!forked) std::this_thread::yield();
        *parent_released = true;
        lock.unlock();
      });
      while (!held) std::this_thread::yield();
    }
    const pid_t child = testsupport::start_child([&] {
      ::alarm(120);  // a child that never gets the lock fails instead of hanging the test
      if (forking_thread_holds) {
        // The hold goes on in the child, as its own.
        const bool excluded = *parent_released;
        lock.unlock();
        if (!excluded) return false;
      }
      for (int i = 0; i < 3; ++i) {
        platform::NamedLockHold hold(lock);
        if (!*parent_released) return false;
      }
      return true;
    });
    forked = true;
    if (forking_thread_holds) {
      *parent_released = true;
      lock.unlock();
    } else {
      holder.join();
    }
    EXPECT_TRUE(testsupport::child_succeeded(child)) << forking_thread_holds;
  }
}

// One caller takes the lock again as soon as it lets it go; another asks for it now and
// then. Each request is served within a small, fixed number of the looping caller's holds.
TEST(NamedLock, HandsOverFairly) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env("QORV_LOCK_DIR", dir.path());
  struct Shared {
    std::atomic<int> looper_holds{0};
    std::atomic<bool> stop{false};
  };
  constexpr int kEnoughHolds = 2000;  // an unfair lock lets the waiter in at last
  auto loop = [](platform::NamedLock& lock, Shared& shared) {
    while (!shared.stop && shared.looper_holds < kEnoughHolds) {
      platform::NamedLockHold hold(lock);
      ++shared.looper_holds;
      // A hold lasts about as long as a key exchange.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  for (const bool across_processes : {false, true}) {
    SharedMemory<Shared> shared;
    platform::NamedLock lock("fair");
    std::thread looper_thread;
    pid_t looper_process = -1;
    if (across_processes) {
      looper_process = testsupport::start_child([&] {
        platform::NamedLock own("fair");
        loop(own, *shared);
        return true;
      });
    } else {
      looper_thread = std::thread([&] { loop(lock, *shared); });
    }
    while (shared->looper_holds < 10) std::this_thread::yield();

    int most_holds_waited = 0;
    for (int request = 0; request < 20; ++request) {
      const int before = shared->looper_holds;
      platform::NamedLockHold hold(lock);
      most_holds_waited = std::max(most_holds_waited, shared->looper_holds - before);
    }
    shared->stop = true;
    if (across_processes) {
      EXPECT_TRUE(testsupport::child_succeeded(looper_process));
    } else {
      looper_thread.join();
    }
    EXPECT_LE(most_holds_waited, 3) << (across_processes ? "processes" : "threads");
  }
}

}  // namespace
