#include "keytool/compile_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fake_controls.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

std::string Statements(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? ",a=b+" : "a=b+") + std::to_string(i);
  return text;
}

InstructionSetRecord Set(const std::string& name, const std::string& expressions) {
  return {name, expressions, "", "", "", "f"};
}

class CompileDriver : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  testing::FakeCompiler compiler;
  std::string project = dir.file("demo.zpr");
  std::string compiled = dir.file("demo.Exp");
};

TEST_F(CompileDriver, WritesSetsBackToBackAndRecordsWhereTheyAre) {
  std::vector<InstructionSetRecord> records = {Set("one", Statements(3)), Set("two", Statements(9)),
                                               Set("three", Statements(16))};
  dir.write_file("demo.Exp", "stale");
  const CompileOutcome outcome = CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project);
  ASSERT_EQ(outcome.status, CompileOutcome::Status::Compiled);

  std::string expected;
  for (const auto& r : records) expected += testing::FakeCompiledSet(r.expressions, "0123ABCD", "89ABCDEF");
  EXPECT_EQ(expected.size(), 80u);
  EXPECT_EQ(dir.read_file("demo.Exp"), expected);
  const std::string positions[] = {"0", "16", "48"};
  const std::string lengths[] = {"16", "32", "32"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].position, positions[i]);
    EXPECT_EQ(records[i].length, lengths[i]);
    EXPECT_EQ(records[i].flag, "t");
  }
  EXPECT_EQ(ReadProjectFile(project), records);
}

TEST_F(CompileDriver, AFailingSetChangesNothing) {
  std::vector<InstructionSetRecord> records = {Set("one", "a=b"), Set("two", "a=b,fail=1"),
                                               Set("three", "c=d")};
  ASSERT_TRUE(WriteProjectFile(project, records));
  dir.write_file("demo.Exp", "old compiled bytes");
  const std::string old_project = dir.read_file("demo.zpr");
  const auto before = records;

  const CompileOutcome outcome = CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::SetFailed);
  EXPECT_EQ(outcome.failed_set, 1u);
  EXPECT_EQ(CompileFailureText(outcome.failed_set, outcome.compiler_message),
            "第2行不能通过编译，原因：其它错误。");
  EXPECT_EQ(records, before);
  EXPECT_EQ(dir.read_file("demo.Exp"), "old compiled bytes");
  EXPECT_EQ(dir.read_file("demo.zpr"), old_project);
  EXPECT_EQ(compiler.enciphered.size(), 2u);  // the third set is not tried
}

TEST_F(CompileDriver, AnEmptySetFailsWithTheCompilersText) {
  std::vector<InstructionSetRecord> records = {Set("empty", "")};
  const CompileOutcome outcome = CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::SetFailed);
  EXPECT_EQ(outcome.compiler_message, "输入的表达式不能为空。");
}

TEST_F(CompileDriver, AnEmptyListGivesEmptyFiles) {
  std::vector<InstructionSetRecord> records;
  dir.write_file("demo.Exp", "old");
  ASSERT_EQ(CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project).status,
            CompileOutcome::Status::Compiled);
  EXPECT_EQ(dir.read_file("demo.Exp"), "");
  EXPECT_EQ(dir.read_file("demo.zpr"), "");
}

TEST_F(CompileDriver, ALongSetIsCompiledWholeButStoredCut) {
  std::vector<InstructionSetRecord> records = {Set("long", Statements(40))};
  ASSERT_GT(records[0].expressions.size(), 255u);
  const std::string full = records[0].expressions;
  ASSERT_EQ(CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project).status,
            CompileOutcome::Status::Compiled);
  EXPECT_EQ(dir.read_file("demo.Exp"), testing::FakeCompiledSet(full, "0123ABCD", "89ABCDEF"));
  EXPECT_EQ((*ReadProjectFile(project))[0].expressions, full.substr(0, 255));
}

TEST_F(CompileDriver, AProjectFileThatCannotBeWrittenKeepsTheOldCompiledFile) {
  std::filesystem::create_directory(project);  // rename over a folder fails
  dir.write_file("demo.Exp", "old compiled bytes");
  std::vector<InstructionSetRecord> records = {Set("one", "a=b")};
  const auto before = records;
  const CompileOutcome outcome = CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project);
  EXPECT_EQ(outcome.status, CompileOutcome::Status::WriteFailed);
  EXPECT_EQ(outcome.failed_path, project);
  EXPECT_EQ(SaveFailureText(project), "操作文件出错，不能保存到文件：" + project);
  EXPECT_EQ(dir.read_file("demo.Exp"), "old compiled bytes");
  EXPECT_EQ(records, before);
}

TEST_F(CompileDriver, ANewCompiledFileIsRemovedWhenTheProjectCannotBeWritten) {
  std::filesystem::create_directory(project);
  std::vector<InstructionSetRecord> records = {Set("one", "a=b")};
  EXPECT_EQ(CompileProject(records, compiler, "0123ABCD", "89ABCDEF", project).status,
            CompileOutcome::Status::WriteFailed);
  EXPECT_FALSE(std::filesystem::exists(compiled));
}

}  // namespace
}  // namespace keytool
