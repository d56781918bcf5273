/*
 * Follows one open project through creating, editing, saving, reopening, compiling and appending,
 * and checks that the list in memory, the project file and the compiled file beside it stay in
 * step. The fixture owns a scratch folder, a set compiler built on fakes and the document under
 * test. OpenCompiled gives several tests their start: a two-set file written, opened and compiled.
 * From there the tests compare two kinds of mark: one per set, saying that it is in the compiled
 * file, and one for the document, saying that the list has unsaved changes.
 */
#include "keytool/project_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fake_controls.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// The fields are name, expressions, position, length, remark and flag. A set starts with flag "f"
// and no position or length; a successful compile saves "t".
InstructionSetRecord Set(const std::string& name, const std::string& expressions) {
  return {name, expressions, "", "", "", "f"};
}

std::vector<bool> Written(const ProjectDocument& project) {
  std::vector<bool> written;
  for (const auto& set : project.Sets()) written.push_back(set.written);
  return written;
}

class Project : public ::testing::Test {
 protected:
  // A project of two sets, compiled and therefore both written and saved.
  void OpenCompiled() {
    // The ASSERT macros return without a value, so this helper has to be void.
    ASSERT_TRUE(WriteProjectFile(path, {Set("one", "a=b"), Set("two", "c=d")}));
    ASSERT_TRUE(project.Open(path));
    ASSERT_EQ(project.Compile(sets).status, CompileOutcome::Status::Compiled);
  }

  // Members are built in this order: path needs dir, and sets needs compiler and master, so those
  // come first.
  testsupport::ScratchDir dir;
  testing::FakeCompiler compiler;
  testing::FakeMasterKey master{17};
  SetCompiler sets{compiler, &master, "0123ABCD", "89ABCDEF"};
  std::string path = dir.file("demo.zpr");
  ProjectDocument project;
};

TEST_F(Project, NewCreatesBothFilesEmptyAndOpensThem) {
  // Old bytes in the compiled file show that New empties a file that is already there.
  dir.write_file("demo.Exp", "old bytes");
  ASSERT_TRUE(project.New(path));
  EXPECT_TRUE(project.IsOpen());
  EXPECT_EQ(project.Path(), path);
  EXPECT_TRUE(project.Sets().empty());
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(dir.read_file("demo.zpr"), "");
  EXPECT_EQ(dir.read_file("demo.Exp"), "");
  // The folder does not exist, so New fails, and the document stays on the project it had open.
  EXPECT_FALSE(project.New(dir.file("missing/x.zpr")));
  EXPECT_EQ(project.Path(), path);
}

TEST_F(Project, EditsMarkItModifiedAndAllButARenameForgetTheCompile) {
  const struct {
    const char* edit;
    std::function<void(ProjectDocument&)> apply;
    // One expected mark per set left after the edit. Replacing set 0 clears the mark of the
    // untouched set "two" as well.
    std::vector<bool> written;
    std::vector<std::string> names;
  } cases[] = {
      {"add", [](ProjectDocument& p) { p.Add(Set("three", "a=1")); }, {false, false, false}, {"one", "two", "three"}},
      {"replace", [](ProjectDocument& p) { p.Replace(0, Set("new", "a=1")); }, {false, false}, {"new", "two"}},
      {"remove", [](ProjectDocument& p) { p.Remove(0); }, {false}, {"two"}},
      {"rename", [](ProjectDocument& p) { p.Rename(1, "renamed"); }, {true, true}, {"one", "renamed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    // Writes, opens and compiles again for each case, because the edit before left the document
    // modified and, but for a rename, its marks cleared.
    OpenCompiled();
    ASSERT_EQ(Written(project), std::vector<bool>({true, true}));
    ASSERT_FALSE(project.Modified());
    c.apply(project);
    EXPECT_TRUE(project.Modified());
    EXPECT_EQ(Written(project), c.written);
    std::vector<std::string> names;
    for (const auto& set : project.Sets()) names.push_back(set.record.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(Project, SaveWritesTheListAndAFailedSaveKeepsTheMark) {
  ASSERT_TRUE(project.New(path));
  project.Add(Set("one", "a=b"));
  ASSERT_TRUE(project.Save());
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(ReadProjectFile(path), std::vector<InstructionSetRecord>({Set("one", "a=b")}));

  project.Add(Set("two", "c=d"));
  // A folder in the file's place makes the save fail even for root, whom permission bits would not
  // stop.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(project.Save());
  EXPECT_TRUE(project.Modified());
}

TEST_F(Project, OpeningForgetsTheCompileAndAFailedOpenKeepsTheProject) {
  OpenCompiled();
  ASSERT_TRUE(project.Open(path));
  EXPECT_EQ(Written(project), std::vector<bool>({false, false}));
  // The compile saved its flag in the file, yet the written marks above are false: they are not
  // restored from the flag.
  EXPECT_EQ(project.Sets()[1].record.flag, "t");
  EXPECT_FALSE(project.Open(dir.file("none.zpr")));
  EXPECT_EQ(project.Path(), path);
  EXPECT_EQ(project.Sets().size(), 2u);
}

TEST_F(Project, AFailedCompileMarksNoSetWrittenAndLeavesTheFiles) {
  OpenCompiled();
  const std::string compiled = dir.read_file("demo.Exp");
  // The fake compiler refuses this set. It is the third, so failed_set is 2, counted from 0.
  project.Add(Set("bad", "a=b,fail=1"));
  ASSERT_TRUE(project.Save());
  const CompileOutcome outcome = project.Compile(sets);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::SetFailed);
  EXPECT_EQ(outcome.failed_set, 2u);
  EXPECT_EQ(Written(project), std::vector<bool>({false, false, false}));
  EXPECT_EQ(dir.read_file("demo.Exp"), compiled);
  EXPECT_EQ(project.Sets()[2].record.flag, "f");
}

TEST_F(Project, AnAppendedRecordLandsInTheFileAndTheListAndKeepsTheMark) {
  OpenCompiled();
  project.Rename(0, "renamed");  // unsaved
  ASSERT_TRUE(project.AppendRecord({"gen", "a=a+1", "32", "16", "", "f"}));
  EXPECT_TRUE(project.Modified());
  ASSERT_EQ(project.Sets().size(), 3u);
  EXPECT_EQ(project.Sets()[2].record.name, "gen");
  const auto on_disk = ReadProjectFile(path);
  ASSERT_EQ(on_disk->size(), 3u);
  // The file still has the old name: the append adds one record and does not save the list, so the
  // modified mark has to stay.
  EXPECT_EQ((*on_disk)[0].name, "one");
  EXPECT_EQ((*on_disk)[2].position, "32");

  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(project.AppendRecord(Set("lost", "a=1")));
  // A record that did not reach the file is not added to the list either.
  EXPECT_EQ(project.Sets().size(), 3u);
}

}  // namespace
}  // namespace keytool
