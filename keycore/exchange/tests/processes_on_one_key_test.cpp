// Processes that use one key are ordered on it whatever their environment and lock folder:
// none reads the answer to another's command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "keycore/hid_key_transport.h"
#include "keycore/user_key_commands.h"
#include "keysim/key_store.h"
#include "platform/key_claim.h"
#include "platform/named_lock.h"
#include "testsupport/child_process.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace keyaccess {
namespace {

constexpr int kRounds = 300;

// Reads its own byte of the shared key, one hold of the user-key lock per read, as the
// memory exports do. Each process has a byte of its own, so an answer read out of turn
// shows as a wrong value.
class ByteReader {
 public:
  explicit ByteReader(int process) : process_(process) {}

  static void prepare(testsupport::SimKeys& keys) {
    keys.add_user_key("shared", 1);
    keys.update("shared", [](keysim::KeyState& key) {
      for (int process : {0, 1}) key.memory[std::size_t(kAddress[process])] = kValue[process];
    });
  }

  // True when every read succeeded and answered this process's byte.
  bool read(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      std::uint8_t value = 0;
      const int rc = platform::with_named_lock(
          lock_, [&] { return commands_.read_byte(value, kAddress[process_], "sim:shared"); });
      if (rc != 0 || value != kValue[process_]) return false;
    }
    return true;
  }

 private:
  static constexpr std::int16_t kAddress[2] = {0, 256};
  static constexpr std::uint8_t kValue[2] = {0x11, 0x22};

  int process_;
  platform::NamedLock lock_{platform::kUserKeyLockName, platform::WithoutFolder::ClaimTheKeyOnly};
  HidKeyTransport transport_{user_key_identifiers()};
  UserKeyCommands commands_{transport_};
};

class ProcessesOnOneKey : public ::testing::Test {
 protected:
  ProcessesOnOneKey() { ByteReader::prepare(keys_); }

  // Reads in this process and in a child at the same time, the child first running
  // child_setup; true when both read only their own answers.
  bool read_in_two_processes(const std::function<void()>& child_setup) {
    const pid_t child = testsupport::start_child([&] {
      child_setup();
      return ByteReader(1).read(kRounds);
    });
    const bool parent_ok = ByteReader(0).read(kRounds);
    return testsupport::child_succeeded(child) && parent_ok;
  }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir locks_;
  testsupport::ScopedEnv lock_dir_{"QORV_LOCK_DIR", locks_.path()};
};

// A program whose lock folder another user may write to, and which so takes its lock
// without files, beside one with a folder of its own: the key itself orders them.
TEST_F(ProcessesOnOneKey, AreOrderedWhenOnlyOneHasARuntimeFolder) {
  testsupport::ScratchDir squatted;
  ASSERT_EQ(::chmod(squatted.path().c_str(), 0777), 0);
  EXPECT_TRUE(read_in_two_processes([&] { ::setenv("QORV_LOCK_DIR", squatted.path().c_str(), 1); }));
  EXPECT_TRUE(std::filesystem::is_empty(squatted.path()));
}

// Locks in other folders, as other users' are: the key itself orders them.
TEST_F(ProcessesOnOneKey, AreOrderedWhenTheirLocksLieInDifferentFolders) {
  testsupport::ScratchDir other;
  EXPECT_TRUE(read_in_two_processes([&] { ::setenv("QORV_LOCK_DIR", other.path().c_str(), 1); }));
}

// Locks in other folders while a program replaces the key's claim file again and again,
// each time while it holds the key, as a tool that rewrote the key's files would: whoever
// waited for the file it held takes the file that the name names now, so the key still
// orders every process.
TEST_F(ProcessesOnOneKey, AreOrderedWhileTheKeysClaimFileIsReplaced) {
  const platform::files::LockFileName claim_file = keysim::device_key_lock_file(keys_.file("shared"));
  const std::string replacement = claim_file.name + ".new";
  testsupport::ScratchDir other, signals;
  const std::string done = signals.file("done");
  // A process of its own, so that the readers' fork copies no allocator or claim that
  // another thread holds at that moment.
  const pid_t replacer = testsupport::start_child([&] {
    while (::access(done.c_str(), F_OK) != 0) {
      {
        const platform::KeyClaim claim(claim_file);
        ::close(::open(replacement.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        ::rename(replacement.c_str(), claim_file.name.c_str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the readers' turn
    }
    return true;
  });
  EXPECT_TRUE(read_in_two_processes([&] { ::setenv("QORV_LOCK_DIR", other.path().c_str(), 1); }));
  signals.write_file("done", "");
  EXPECT_TRUE(testsupport::child_succeeded(replacer));
}

// A temp cleaner removes the lock folder while a program runs; the next program makes new
// lock files.
TEST_F(ProcessesOnOneKey, AreOrderedAfterTheLockFolderWasRemoved) {
  ByteReader running(0);
  ASSERT_TRUE(running.read(1));
  std::filesystem::remove_all(locks_.path());
  const pid_t next = testsupport::start_child([] { return ByteReader(1).read(kRounds); });
  EXPECT_TRUE(running.read(kRounds));
  EXPECT_TRUE(testsupport::child_succeeded(next));
}

}  // namespace
}  // namespace keyaccess
