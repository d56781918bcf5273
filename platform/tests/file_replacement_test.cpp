// A file's new content written aside and put in place only when committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_io.h"
#include "testsupport/scratch_dir.h"

namespace {

using platform::files::FileReplacement;

std::size_t entries(const std::string& folder) {
  return std::size_t(std::distance(std::filesystem::directory_iterator(folder),
                                   std::filesystem::directory_iterator()));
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

}  // namespace
