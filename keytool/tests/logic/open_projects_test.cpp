/*
 * Checks that pages working on one project file share a single document, so that saving from one
 * page keeps the edits of the others. Open reads the file again into the shared document, Share
 * joins a held document or reads the file, and New empties both. A document lives only as long as
 * some page holds it.
 */
#include "keytool/open_projects.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

InstructionSetRecord Set(const std::string& name) { return {name, "a=b", "", "", "", "f"}; }

class Projects : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteProjectFile(path, {Set("stored")})); }

  testsupport::ScratchDir dir;
  std::string path = dir.file("demo.zpr");
  OpenProjects projects;
};

TEST_F(Projects, PagesThatOpenOneFileShareItsDocument) {
  auto page = projects.Open(path);
  ASSERT_TRUE(page);
  page->Add(Set("unsaved"));
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink(path, dir.file("link.zpr"));
  // A path through "..", and a symbolic link, must lead to the same document as the plain path.
  for (const std::string& name : {path, dir.file("sub/../demo.zpr"), dir.file("link.zpr")}) {
    auto other = projects.Share(name);
    EXPECT_EQ(other, page) << name;
  }
  // A set that one page appends is in the list that the other saves, with the other's edit.
  ASSERT_TRUE(projects.Share(path)->AppendRecord(Set("generated")));
  ASSERT_TRUE(page->Save());
  const auto saved = ReadProjectFile(path);
  ASSERT_TRUE(saved && saved->size() == 3);
  EXPECT_EQ(saved->at(1).name, "unsaved");
  EXPECT_EQ(saved->at(2).name, "generated");
}

TEST_F(Projects, OpenRereadsAndNewEmptiesTheSharedDocument) {
  auto page = projects.Open(path);
  auto generator = projects.Share(path);
  page->Add(Set("dropped"));
  // The held document is reread in place: its pointer stays the same and the unsaved set is gone.
  EXPECT_EQ(projects.Open(path), page);
  EXPECT_EQ(page->Sets().size(), 1u);
  EXPECT_FALSE(page->Modified());

  // A failed Open or New returns null and leaves the document held for the other path as it was.
  EXPECT_EQ(projects.Open(dir.file("missing.zpr")), nullptr);
  EXPECT_EQ(projects.New(dir.file("missing/demo.zpr")), nullptr);
  EXPECT_EQ(generator->Sets().size(), 1u);

  EXPECT_EQ(projects.New(path), page);
  EXPECT_TRUE(generator->Sets().empty());
  EXPECT_EQ(dir.read_file("demo.zpr"), "");
}

TEST_F(Projects, AFileThatNoPageHoldsIsReadAnew) {
  // The returned pointer is dropped at the end of this statement, and the unsaved set with it, so
  // Share below finds the two sets written to disk.
  projects.Open(path)->Add(Set("dropped"));
  ASSERT_TRUE(WriteProjectFile(path, {Set("one"), Set("two")}));
  const auto shared = projects.Share(path);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->Sets().size(), 2u);
  EXPECT_EQ(projects.Share(dir.file("missing.zpr")), nullptr);
}

}  // namespace
}  // namespace keytool
