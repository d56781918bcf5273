#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "testsupport/lock_look.h"
#include "testsupport/scratch_dir.h"

namespace {

using platform::files::FileLock;
using platform::files::LockFileName;
using platform::files::LockMode;
using platform::files::LockWait;

bool same_file(int fd, const std::string& path) {
  struct stat open {}, named{};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// The file was opened, then its name given to another file or to none, before the lock was
// taken: the lock is taken on the file that the name names when it is taken, where every
// process that opens the name from then on meets it.
TEST(FileLock, TakesTheFileThatItsNameNamesWhenTaken) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("lock");
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"renamed over", [&] {
         dir.write_file("new", "");
         ASSERT_EQ(std::rename(dir.file("new").c_str(), path.c_str()), 0);
       }},
      {"removed", [&] { ASSERT_EQ(::unlink(path.c_str()), 0); }},
  };
  for (const auto& change : changes) {
    FileLock lock({path, AT_FDCWD, O_RDONLY | O_CREAT | O_NOFOLLOW});
    ASSERT_TRUE(lock.open()) << change.what;
    change.change();
    ASSERT_TRUE(lock.lock()) << change.what;
    EXPECT_TRUE(same_file(lock.fd(), path)) << change.what;
    EXPECT_TRUE(testsupport::is_flocked(path)) << change.what;
    lock.unlock();
    EXPECT_FALSE(testsupport::is_flocked(path)) << change.what;
  }

  // Without O_CREAT a removed file leaves nothing to take.
  FileLock lock({path});
  ASSERT_TRUE(lock.open());
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_FALSE(lock.lock());
  EXPECT_EQ(lock.error(), ENOENT);
  EXPECT_FALSE(lock.held());
}

TEST(FileLock, SharedHoldsExcludeAnExclusiveOne) {
  testsupport::ScratchDir dir;
  const LockFileName file{dir.file("lock"), AT_FDCWD, O_RDWR | O_CREAT};
  const FileLock first(file, LockMode::Shared);
  const FileLock second(file, LockMode::Shared, LockWait::No);
  EXPECT_TRUE(first.held());
  EXPECT_TRUE(second.held());
  const FileLock exclusive(file, LockMode::Exclusive, LockWait::No);
  EXPECT_FALSE(exclusive.held());
  EXPECT_EQ(exclusive.error(), EWOULDBLOCK);
}

// Nothing but a plain file is taken where one is asked for, and no link is followed where
// O_NOFOLLOW says so; what lies there is left as it is.
TEST(FileLock, TakesOnlyTheFileItIsToTake) {
  testsupport::ScratchDir dir;
  dir.write_file("elsewhere", "");
  const std::string path = dir.file("lock");
  const struct {
    const char* what;
    std::function<int()> plant;
  } plants[] = {
      {"a link", [&] { return ::symlink(dir.file("elsewhere").c_str(), path.c_str()); }},
      {"a folder", [&] { return ::mkdir(path.c_str(), 0700); }},
      {"a pipe", [&] { return ::mkfifo(path.c_str(), 0600); }},
  };
  for (const auto& plant : plants) {
    ASSERT_EQ(plant.plant(), 0) << plant.what;
    const FileLock lock({path, AT_FDCWD, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600, S_IFREG},
                        LockMode::Exclusive);
    EXPECT_FALSE(lock.held()) << plant.what;
    EXPECT_FALSE(lock.is_open()) << plant.what;
    EXPECT_FALSE(testsupport::is_flocked(dir.file("elsewhere"))) << plant.what;
    ASSERT_EQ(::remove(path.c_str()), 0) << plant.what;
  }
}

}  // namespace
