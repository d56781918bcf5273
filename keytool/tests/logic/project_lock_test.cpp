#include "keytool/project_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "fake_controls.h"
#include "keytool/compile_driver.h"
#include "keytool/project_file.h"
#include "project_held_elsewhere.h"
#include "testsupport/child_process.h"
#include "testsupport/other_user.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

constexpr const char* kCode1 = "0123ABCD";
constexpr const char* kCode2 = "89ABCDEF";

std::vector<InstructionSetRecord> Sets(int count, int statements) {
  std::vector<InstructionSetRecord> sets;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (int j = 0; j < statements; ++j) text += (j ? ",a=b+" : "a=b+") + std::to_string(i);
    sets.push_back({"set" + std::to_string(i), text, "", "", "", "f"});
  }
  return sets;
}

// The compiled file holds exactly the sets that the project file records, where it says.
::testing::AssertionResult PairAgrees(const testsupport::ScratchDir& dir) {
  const auto records = ReadProjectFile(dir.file("demo.zpr"));
  if (!records) return ::testing::AssertionFailure() << "no project file";
  std::string expected;
  for (const InstructionSetRecord& record : *records) {
    if (record.position != std::to_string(expected.size()))
      return ::testing::AssertionFailure() << record.name << " at " << record.position;
    expected += testing::FakeCompiledSet(record.expressions, kCode1, kCode2);
  }
  if (dir.read_file("demo.Exp") != expected)
    return ::testing::AssertionFailure() << records->size() << " sets, other compiled bytes";
  return ::testing::AssertionSuccess();
}

std::set<std::string> Names(const testsupport::ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  return names;
}

class ProjectLockTest : public ::testing::Test {
 protected:
  // One compile; false when another process held the project, or when its lock file (when
  // given) could not be taken.
  bool Compile(std::vector<InstructionSetRecord> records, const std::string& lock_file = "") {
    try {
      return CompileProject(records, sets, project).status == CompileOutcome::Status::Compiled;
    } catch (const ProjectBusy& busy) {
      EXPECT_EQ(busy.FileInTheWay(), lock_file.empty() ? project : lock_file);
      return false;
    }
  }

  // As Compile, in a child that runs as another user; the file in the way, or "compiled".
  std::string CompileAs(uid_t user, const std::vector<InstructionSetRecord>& records) {
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t child = testsupport::start_child_as(user, [&] {
      std::string outcome;
      try {
        std::vector<InstructionSetRecord> compiled = records;
        outcome = CompileProject(compiled, sets, project).status == CompileOutcome::Status::Compiled ? "compiled" : "failed";
      } catch (const ProjectBusy& busy) {
        outcome = busy.FileInTheWay();
      }
      return ::write(result[1], outcome.data(), outcome.size()) == ssize_t(outcome.size());
    });
    ::close(result[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, std::size_t(n));
    ::close(result[0]);
    return testsupport::child_succeeded(child) ? outcome : "child failed: " + outcome;
  }

  testsupport::ScratchDir dir;
  testing::FakeCompiler compiler;
  testing::FakeMasterKey master{17};
  SetCompiler sets{compiler, &master, kCode1, kCode2};
  std::string project = dir.file("demo.zpr");
};

TEST_F(ProjectLockTest, TwoProcessesCompilingOneProjectLeaveFilesThatAgree) {
  // Each process compiles its own list again and again and, holding the project, finds the
  // pair of files that one of them wrote whole.
  const auto rounds = [&](const std::vector<InstructionSetRecord>& records) {
    bool agreed = true;
    for (int round = 0; round < 150; ++round) {
      Compile(records);
      const ProjectLock lock(project, ProjectLock::WhenBusy::Skip);
      if (!lock.Busy()) agreed = PairAgrees(dir) && agreed;
    }
    return agreed;
  };
  ASSERT_TRUE(Compile(Sets(1, 4)));
  const pid_t other = testsupport::start_child([&] { return rounds(Sets(3, 9)); });
  EXPECT_TRUE(rounds(Sets(2, 20)));
  EXPECT_TRUE(testsupport::child_succeeded(other));
  EXPECT_TRUE(PairAgrees(dir));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"demo.Exp", "demo.zpr"}));
}

TEST_F(ProjectLockTest, ACompileSaysTheProjectIsHeldElsewhereUntilItsHolderDies) {
  ASSERT_TRUE(Compile(Sets(1, 4)));
  const std::string zpr = dir.read_file("demo.zpr"), exp = dir.read_file("demo.Exp");
  {
    // Also under a name that differs only in case, which shares the compiled file.
    const testing::ProjectHeldElsewhere other(dir.file("DEMO.ZPR"));
    ASSERT_TRUE(other.Holds());
    EXPECT_FALSE(Compile(Sets(2, 4)));
    EXPECT_EQ(dir.read_file("demo.zpr"), zpr);
    EXPECT_EQ(dir.read_file("demo.Exp"), exp);
    EXPECT_EQ(ProjectBusyText(project), "工程文件：“" + project + "”正在别处编译，请等其完成后再进行操作！");
  }
  EXPECT_TRUE(Compile(Sets(2, 4)));
  EXPECT_TRUE(PairAgrees(dir));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"demo.Exp", "demo.zpr"}));
}

TEST_F(ProjectLockTest, TheLockFileIsTheOwnersAndNoLinkIsFollowed) {
  const std::string lock_file = dir.file(".demo.lock");
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), lock_file.c_str()), 0);
  EXPECT_FALSE(Compile(Sets(1, 4), lock_file));  // a lock that cannot be taken keeps the compile from running
  EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
  ASSERT_EQ(::unlink(lock_file.c_str()), 0);

  const ProjectLock lock(project);
  struct stat st {};
  ASSERT_EQ(::lstat(lock_file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever stands at the lock's name keeps the compile from running, and the compile names
// it, as it names a project that another keytool holds.
TEST_F(ProjectLockTest, ACompileThatCannotTakeTheLockDoesNotRunAndNamesTheFileInTheWay) {
  const std::string lock_file = dir.file(".demo.lock");
  const struct {
    const char* what;
    std::function<int()> plant;
  } plants[] = {
      {"a folder", [&] { return ::mkdir(lock_file.c_str(), 0700); }},
      {"a link", [&] { return ::symlink(dir.file("elsewhere").c_str(), lock_file.c_str()); }},
      {"a pipe", [&] { return ::mkfifo(lock_file.c_str(), 0600); }},
  };
  for (const auto& plant : plants) {
    ASSERT_EQ(plant.plant(), 0) << plant.what;
    EXPECT_FALSE(Compile(Sets(1, 4), lock_file)) << plant.what;
    EXPECT_EQ(Names(dir), (std::set<std::string>{".demo.lock"})) << plant.what;
    const ProjectLock skipped(project, ProjectLock::WhenBusy::Skip);
    EXPECT_TRUE(skipped.Busy()) << plant.what;
    ASSERT_EQ(::remove(lock_file.c_str()), 0) << plant.what;
  }
}

// Another user's lock file that this user cannot open (left by a compile of a keytool that
// made it for its user alone, and was killed), and a folder where this user can make no
// lock file: the compile does not run, and names the lock file.
TEST_F(ProjectLockTest, AnotherUsersLockFileOrAFolderWithoutOneKeepsTheCompileFromRunning) {
  if (!testsupport::can_act_as_other_users()) GTEST_SKIP() << "needs another user: run as root";
  const uid_t user = testsupport::unused_uid();
  const std::string lock_file = dir.file(".demo.lock");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::mknod(lock_file.c_str(), S_IFREG | 0600, 0), 0);
  EXPECT_EQ(CompileAs(user, Sets(1, 4)), lock_file);
  EXPECT_EQ(Names(dir), (std::set<std::string>{".demo.lock"}));

  ASSERT_EQ(::unlink(lock_file.c_str()), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(CompileAs(user, Sets(1, 4)), lock_file);
  EXPECT_TRUE(Names(dir).empty());
}

// The lock file that keytool makes can be opened by the other users who may write the
// project: while its holder runs, their compile is told to wait; once the holder died,
// leaving it behind, their compile runs.
TEST_F(ProjectLockTest, AnotherUserWhoMayWriteTheProjectWaitsForTheHolderThenCompiles) {
  if (!testsupport::can_act_as_other_users()) GTEST_SKIP() << "needs another user: run as root";
  const uid_t user = testsupport::unused_uid();
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  {
    const testing::ProjectHeldElsewhere other(project);
    ASSERT_TRUE(other.Holds());
    EXPECT_EQ(CompileAs(user, Sets(1, 4)), project);
  }
  EXPECT_EQ(CompileAs(user, Sets(2, 4)), "compiled");
  EXPECT_TRUE(PairAgrees(dir));
}

}  // namespace
}  // namespace keytool
