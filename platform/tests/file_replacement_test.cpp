// A file's new content written aside and put in place only when committed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/file_io.h"
#include "testsupport/child_process.h"
#include "testsupport/scratch_dir.h"

namespace {

using platform::files::FileReplacement;

std::size_t entries(const std::string& folder) {
  return std::size_t(std::distance(std::filesystem::directory_iterator(folder),
                                   std::filesystem::directory_iterator()));
}

std::set<std::string> names(const std::string& folder) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) found.insert(entry.path().filename());
  return found;
}

TEST(FileReplacement, TheOldFileStaysUntilTheNewOneIsCommitted) {
  testsupport::ScratchDir dir;
  dir.write_file("f", "old");
  {
    FileReplacement file(dir.file("f"));
    ASSERT_TRUE(file.is_open());
    ASSERT_TRUE(file.write("new "));
    EXPECT_EQ(dir.read_file("f"), "old");
    ASSERT_TRUE(file.write("content"));
    // Given up: not committed.
  }
  EXPECT_EQ(dir.read_file("f"), "old");
  EXPECT_EQ(entries(dir.path()), 1u);

  FileReplacement file(dir.file("f"));
  ASSERT_TRUE(file.write("new content"));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read_file("f"), "new content");
  EXPECT_EQ(entries(dir.path()), 1u);
  EXPECT_FALSE(file.commit());  // once only
}

TEST(FileReplacement, ContentWrittenByNameIsPutInPlaceByCommit) {
  testsupport::ScratchDir dir;
  dir.write_file("db", "old");
  {
    FileReplacement file(dir.file("db"), 0600);
    ASSERT_TRUE(file.is_open());
    std::ofstream(file.temporary_name(), std::ios::binary) << "written by another library";
    EXPECT_EQ(dir.read_file("db"), "old");
  }
  EXPECT_EQ(entries(dir.path()), 1u);  // given up: the temporary is gone
  FileReplacement file(dir.file("db"), 0600);
  std::ofstream(file.temporary_name(), std::ios::binary) << "new";
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read_file("db"), "new");
  EXPECT_EQ(std::filesystem::status(dir.file("db")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileReplacement, AMissingFolderOpensNothing) {
  testsupport::ScratchDir dir;
  FileReplacement file(dir.file("none/f"));
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(file.write("x"));
  EXPECT_FALSE(file.commit());
  EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

// A writer killed before it could commit or give up leaves its temporary file; the next
// writer of the same file removes it. Temporary files of running writers, of other files
// and names that merely look alike stay.
TEST(FileReplacement, AWriterRemovesWhatKilledWritersOfItsFileLeft) {
  testsupport::ScratchDir dir;
  dir.write_file("f", "old");
  const pid_t killed = testsupport::start_child([&] {
    FileReplacement file(dir.file("f"));
    if (!file.is_open() || !file.write("half")) return false;
    ::_exit(0);  // as if killed: no destructor removes the temporary file
  });
  ASSERT_TRUE(testsupport::child_succeeded(killed));
  std::set<std::string> before = names(dir.path());
  ASSERT_EQ(before.size(), 2u);
  EXPECT_TRUE(before.begin()->starts_with(".f.tmp" + std::to_string(killed) + "-")) << *before.begin();
  const std::set<std::string> kept = {
      ".f.tmp1-0",                                   // a writer that is running
      ".f.tmp" + std::to_string(::getpid()) + "-99",  // this process, writing it elsewhere
      ".g.tmp" + std::to_string(killed) + "-1",       // another file's
      ".f.tmp" + std::to_string(killed) + "-x",       // not a temporary file's name
      ".f.tmp-" + std::to_string(killed) + "-1",
  };
  for (const std::string& name : kept) dir.write_file(name, "");
  before.insert(kept.begin(), kept.end());
  ASSERT_EQ(names(dir.path()), before);

  ASSERT_TRUE(platform::files::replace_file(dir.file("f"), "new"));
  EXPECT_EQ(dir.read_file("f"), "new");
  std::set<std::string> after = kept;
  after.insert("f");
  EXPECT_EQ(names(dir.path()), after);
}

}  // namespace
