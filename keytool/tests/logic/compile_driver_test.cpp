/*
 * Compiles small projects with CompileProject against a fake compiler and a fake master key, then
 * checks the pair of files it writes, demo.zpr and demo.Exp. A SetCompiler joins the two fakes
 * with the two key codes, and CompileProject runs the records through it, updating them in place
 * when the compile succeeds. The tests compare three things after a call: the returned outcome,
 * the caller's records and the bytes on disk. For a failure they require that records and files
 * are as they were before, so the old state is written first and copied before the call. The last
 * test stops a compile in a child process and lets ProjectDocument::Open settle what it left.
 */
#include "keytool/compile_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "fake_controls.h"
#include "keytool/compiler_control.h"
#include "keytool/project_document.h"
#include "keytool/project_pair.h"
#include "testsupport/child_process.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// Builds n statements parted by commas, with no comma before the first: Statements(3) is
// "a=b+0,a=b+1,a=b+2".
std::string Statements(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? ",a=b+" : "a=b+") + std::to_string(i);
  return text;
}

// A record as it stands before a compile: nothing filled in beyond name and expressions, and "f"
// at the end. A successful compile turns the flag to "t", which is how the tests tell the two
// states apart.
InstructionSetRecord Set(const std::string& name, const std::string& expressions) {
  return {name, expressions, "", "", "", "f"};
}

// Members are initialized in the order of declaration, so dir must come before the paths made from
// it, and compiler and master before sets, which is built from them.
class CompileDriver : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  testing::FakeCompiler compiler;
  testing::FakeMasterKey master{17};
  SetCompiler sets{compiler, &master, "0123ABCD", "89ABCDEF"};
  std::string project = dir.file("demo.zpr");
  std::string compiled = dir.file("demo.Exp");
};

TEST_F(CompileDriver, WritesSetsBackToBackAndRecordsWhereTheyAre) {
  std::vector<InstructionSetRecord> records = {Set("one", Statements(3)), Set("two", Statements(9)),
                                               Set("three", Statements(16))};
  // Leftover content shows that the compiled file is replaced, not appended to.
  dir.write_file("demo.Exp", "stale");
  const CompileOutcome outcome = CompileProject(records, sets, project);
  ASSERT_EQ(outcome.status, CompileOutcome::Status::Compiled);

  std::string expected;
  for (const auto& r : records) expected += testing::FakeCompiledSet(r.expressions, "0123ABCD", "89ABCDEF");
  // 16 + 32 + 32 bytes. The fake gives 3 statements 16 bytes, and both 9 and 16 statements 32.
  EXPECT_EQ(expected.size(), 80u);
  EXPECT_EQ(dir.read_file("demo.Exp"), expected);
  // A position is the sum of the lengths before it: 0, then 0 + 16 = 16, then 16 + 32 = 48.
  const std::string positions[] = {"0", "16", "48"};
  const std::string lengths[] = {"16", "32", "32"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].position, positions[i]);
    EXPECT_EQ(records[i].length, lengths[i]);
    EXPECT_EQ(records[i].flag, "t");
  }
  // The project file must hold the updated records, positions and flags included, not those passed
  // in.
  EXPECT_EQ(ReadProjectFile(project), records);
}

TEST_F(CompileDriver, AFailingSetChangesNothing) {
  // The failing set stands in the middle, so one set has already been compiled when the failure
  // comes and its result has to be dropped.
  std::vector<InstructionSetRecord> records = {Set("one", "a=b"), Set("two", "a=b,fail=1"),
                                               Set("three", "c=d")};
  ASSERT_TRUE(WriteProjectFile(project, records));
  dir.write_file("demo.Exp", "old compiled bytes");
  const std::string old_project = dir.read_file("demo.zpr");
  // CompileProject works on the caller's list itself, so a copy is needed to see that a failure
  // leaves it alone.
  const auto before = records;

  const CompileOutcome outcome = CompileProject(records, sets, project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::SetFailed);
  // failed_set counts from 0, while the text for the user counts rows from 1: index 1 is shown as
  // row 2.
  EXPECT_EQ(outcome.failed_set, 1u);
  EXPECT_EQ(CompileFailureText(outcome.failed_set, outcome.compiler_message),
            "第2行不能通过编译，原因：其它错误。");
  EXPECT_EQ(records, before);
  EXPECT_EQ(dir.read_file("demo.Exp"), "old compiled bytes");
  EXPECT_EQ(dir.read_file("demo.zpr"), old_project);
  EXPECT_EQ(compiler.enciphered.size(), 2u);  // the third set is not tried
}

// The master key is asked once, before the first set; a compile without it compiles and
// writes nothing, as a generated set without it is not added.
TEST_F(CompileDriver, TheMasterKeyIsAskedOnceAndWithoutItNothingIsCompiled) {
  // Counts the calls of Version(), whose answer tells whether the key is there: -92 stands for an
  // absent key, 17 for a present one.
  class CountedMasterKey final : public MasterKeyControl {
   public:
    explicit CountedMasterKey(std::int16_t version) : version_(version) {}
    std::int32_t ID() override { return 1; }
    std::int16_t Version() override {
      ++asked;
      return version_;
    }
    int asked = 0;

   private:
    std::int16_t version_;
  };
  const std::vector<InstructionSetRecord> before = {Set("one", "a=b"), Set("two", Statements(9))};
  ASSERT_TRUE(WriteProjectFile(project, before));
  dir.write_file("demo.Exp", "old compiled bytes");
  CountedMasterKey absent(-92);
  // A key that answers -92 and no key control at all must end alike. The casts give both list
  // elements one type, without which the list cannot be deduced.
  for (MasterKeyControl* master : {static_cast<MasterKeyControl*>(&absent), static_cast<MasterKeyControl*>(nullptr)}) {
    SetCompiler without_key(compiler, master, "0123ABCD", "89ABCDEF");
    std::vector<InstructionSetRecord> records = before;
    EXPECT_EQ(CompileProject(records, without_key, project).status, CompileOutcome::Status::NoMasterKey);
    EXPECT_EQ(records, before);
  }
  // The key is asked before any compiling, so the compiler has seen nothing, not even the first
  // set.
  EXPECT_TRUE(compiler.enciphered.empty());
  EXPECT_EQ(dir.read_file("demo.Exp"), "old compiled bytes");
  EXPECT_EQ(ReadProjectFile(project), before);

  CountedMasterKey present(17);
  SetCompiler with_key(compiler, &present, "0123ABCD", "89ABCDEF");
  std::vector<InstructionSetRecord> records = before;
  ASSERT_EQ(CompileProject(records, with_key, project).status, CompileOutcome::Status::Compiled);
  // Two sets were compiled but the key was asked once. The absent key's count is 1 from the first
  // pass of the loop above; the pass with the null pointer cannot add to it.
  EXPECT_EQ(present.asked, 1);
  EXPECT_EQ(absent.asked, 1);
}

TEST_F(CompileDriver, AnEmptySetFailsWithTheCompilersText) {
  std::vector<InstructionSetRecord> records = {Set("empty", "")};
  const CompileOutcome outcome = CompileProject(records, sets, project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::SetFailed);
  // The compiler's own message is handed on in the outcome, so a caller can show it through
  // CompileFailureText.
  EXPECT_EQ(outcome.compiler_message, "输入的表达式不能为空。");
}

// No sets is a success, not an error: both files are written with no content, and the old compiled
// bytes are gone.
TEST_F(CompileDriver, AnEmptyListGivesEmptyFiles) {
  std::vector<InstructionSetRecord> records;
  dir.write_file("demo.Exp", "old");
  ASSERT_EQ(CompileProject(records, sets, project).status,
            CompileOutcome::Status::Compiled);
  EXPECT_EQ(dir.read_file("demo.Exp"), "");
  EXPECT_EQ(dir.read_file("demo.zpr"), "");
}

TEST_F(CompileDriver, ALongSetIsCompiledWholeButStoredCut) {
  // 40 statements make 269 characters: 10 of 5, 30 of 6, and 39 commas. That is over the 255 that
  // the project file keeps of the expressions.
  std::vector<InstructionSetRecord> records = {Set("long", Statements(40))};
  ASSERT_GT(records[0].expressions.size(), 255u);
  // Taken before the compile, as the call may change the record.
  const std::string full = records[0].expressions;
  ASSERT_EQ(CompileProject(records, sets, project).status,
            CompileOutcome::Status::Compiled);
  EXPECT_EQ(dir.read_file("demo.Exp"), testing::FakeCompiledSet(full, "0123ABCD", "89ABCDEF"));
  EXPECT_EQ((*ReadProjectFile(project))[0].expressions, full.substr(0, 255));
}

TEST_F(CompileDriver, AProjectFileThatCannotBeWrittenKeepsTheOldCompiledFile) {
  std::filesystem::create_directory(project);  // rename over a folder fails
  dir.write_file("demo.Exp", "old compiled bytes");
  std::vector<InstructionSetRecord> records = {Set("one", "a=b")};
  const auto before = records;
  const CompileOutcome outcome = CompileProject(records, sets, project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::WriteFailed);
  EXPECT_EQ(outcome.failed_path, project);
  EXPECT_EQ(SaveFailureText(project), "操作文件出错，不能保存到文件：" + project);
  EXPECT_EQ(dir.read_file("demo.Exp"), "old compiled bytes");
  EXPECT_EQ(records, before);
}

// With no earlier compiled file there is nothing to put back, so the failure must leave none: a
// demo.Exp without its project would have no records saying where its sets lie.
TEST_F(CompileDriver, ANewCompiledFileIsRemovedWhenTheProjectCannotBeWritten) {
  std::filesystem::create_directory(project);
  std::vector<InstructionSetRecord> records = {Set("one", "a=b")};
  EXPECT_EQ(CompileProject(records, sets, project).status,
            CompileOutcome::Status::WriteFailed);
  EXPECT_FALSE(std::filesystem::exists(compiled));
}

// The compile is stopped after each step of writing its two files, as a kill there would
// stop it. Opening the project then finds the old pair of files or the new one, never the
// new compiled file with the old project, and nothing is left aside.
int g_stop_at_step = 0;

TEST_F(CompileDriver, AKilledCompileLeavesTheOldPairOrTheNewOne) {
  const std::vector<InstructionSetRecord> first = {Set("one", Statements(9)), Set("two", "a=b")};
  // The second list puts "one" behind "two", so its position changes. Records of one list
  // therefore do not fit the compiled file of the other, and a mixed pair would show.
  const std::vector<InstructionSetRecord> second = {Set("two", "a=b"), Set("one", Statements(9)),
                                                    Set("three", "c=d")};
  // Takes the records by value, so first and second stay uncompiled and can be used again in each
  // round; the returned copy has positions, lengths and flags filled in.
  auto compile = [&](std::vector<InstructionSetRecord> records, const std::string& path) {
    EXPECT_EQ(CompileProject(records, sets, path).status,
              CompileOutcome::Status::Compiled);
    return records;
  };
  // An undisturbed compile in a folder of its own gives the records and bytes that a renewed pair
  // must equal.
  testsupport::ScratchDir expected;
  const auto new_records = compile(second, expected.file("demo.zpr"));
  const std::string new_compiled = expected.read_file("demo.Exp");

  for (int step = 1; step <= 4; ++step) {
    const auto old_records = compile(first, project);
    const std::string old_compiled = dir.read_file("demo.Exp");
    // Set before the child starts, so that the child sees it. The hook captures nothing and reads
    // the step from this global.
    g_stop_at_step = step;
    const pid_t child = testsupport::start_child([&] {
      // The hook is set in the child alone; in the parent it would end the test program at the
      // next compile. _exit runs no destructors, so the child does not clean up the scratch folder
      // that the parent still needs.
      SetProjectPairStepHook([](int at) {
        if (at == g_stop_at_step) ::_exit(0);
      });
      compile(second, project);
      return false;  // not stopped
    });
    ASSERT_TRUE(testsupport::child_succeeded(child)) << step;

    ProjectDocument document;
    // Opening must come before the checks of the folder, because it is what brings an interrupted
    // pair to one state or the other.
    ASSERT_TRUE(document.Open(project)) << step;
    std::vector<InstructionSetRecord> found;
    for (const auto& set : document.Sets()) found.push_back(set.record);
    // The pair is complete once both files are written aside.
    const bool renewed = step >= 2;
    // A stop at step 1 must give the old records and bytes, a stop at steps 2, 3 or 4 the new
    // ones.
    EXPECT_EQ(found, renewed ? new_records : old_records) << step;
    EXPECT_EQ(dir.read_file("demo.Exp"), renewed ? new_compiled : old_compiled) << step;
    // A set, because a directory iterator gives its entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"demo.Exp", "demo.zpr"})) << step;
  }
}

}  // namespace
}  // namespace keytool
