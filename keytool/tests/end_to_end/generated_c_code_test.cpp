// The C language folder as a publisher uses it: every template is generated on simulated
// keys, the code is compiled with gcc against libqorv_ex.so together with a small check
// program and run, and it must do what its notes promise. The samples are compiled and run
// beside it.
#include "generated_code_fixture.h"

namespace keytool {
namespace {

using testing::kFunctions;
using testing::ReadFile;
using testing::RunProgram;
using testing::Words;
namespace fs = std::filesystem;

class GeneratedC : public testing::GeneratedCode {
 protected:
  explicit GeneratedC(const std::string& folder = "", const std::string& project_name = "demo")
      : GeneratedCode("C", folder, project_name) {}

  // Compiles C sources into a program in the project's folder (beside the compiled file,
  // where the key-access library looks for it) and runs it.
  void BuildAndRunC(const std::string& program, const std::vector<std::string>& sources,
                    const std::vector<std::string>& args = {}) {
    SCOPED_TRACE(program);
    const std::string log = project.file(program + ".log");
    std::vector<std::string> command = {C_COMPILER, "-std=c11", "-Wall", "-Wextra", "-Werror"};
    for (const std::string& flag : Words(SANITIZE_FLAGS)) command.push_back(flag);
    command.insert(command.end(), {"-I" QORV_EX_INCLUDE_DIR, "-I" QORV_EX_COMMON_INCLUDE_DIR,
                                   "-I" CHECK_PROGRAMS_DIR, "-I" + project.path()});
    command.insert(command.end(), sources.begin(), sources.end());
    command.insert(command.end(), {"-L" QORV_EX_LIBRARY_DIR, "-lqorv_ex", "-Wl,-rpath," QORV_EX_LIBRARY_DIR, "-o",
                                   project.file(program)});
    ASSERT_EQ(RunProgram(command, log), 0) << ReadFile(log);
    std::vector<std::string> run = {project.file(program)};
    run.insert(run.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(run, log), 0) << ReadFile(log);
  }
};

TEST_F(GeneratedC, FunctionsDoWhatTheirNotesPromise) {
  std::vector<std::string> generated;
  for (const std::string& function : kFunctions) {
    SCOPED_TRACE(function);
    const testing::FakeGeneratorView& view = Generate(function);
    const std::string file = LanguageFile(function + ".c");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(GbkToUtf8(ReadFile(file)), view.code + "\r\n");
    generated.push_back(file);
    BuildAndRunC(function + "_sample", {WriteSource(function + "_sample.c", view.sample), file});
  }
  ASSERT_EQ(Records().size(), kFunctions.size() - 1);  // all but kind I compile a set
  ASSERT_EQ(fs::file_size(CompiledFilePath(project_file)), 16 * (kFunctions.size() - 1));

  generated.push_back(CHECK_PROGRAMS_DIR "/functions_check.c");
  BuildAndRunC("functions_check", generated, {"right"});

  // A user key of another custom key runs the sets to other values, and a changed compiled
  // file is found.
  keys.provision("user", 0x01020304, 0x05060708);
  BuildAndRunC("functions_check", generated, {"wrong"});
  std::string bytes = ReadFile(CompiledFilePath(project_file));
  for (char& byte : bytes) byte = static_cast<char>(byte ^ 0x5A);
  project.write_file("demo.Exp", bytes);
  BuildAndRunC("functions_check", generated, {"tampered"});
}

TEST_F(GeneratedC, ModulesWorkAsAUnit) {
  const testing::FakeGeneratorView& unit = Generate("KeyUnit", "KeyUnit.c");
  EXPECT_EQ(unit.save_requests.at(0).file_name, "KeyUnit.c");
  EXPECT_EQ(unit.opened_notes, std::vector<std::string>{LanguageFile("KeyUnit.des")});
  const testing::FakeGeneratorView& guard = Generate("LimitedUnit", "GuardUnit.c");
  EXPECT_EQ(guard.opened_notes, std::vector<std::string>{LanguageFile("LimitedUnit.des")});
  EXPECT_NE(ReadFile(project.file("GuardUnit.h")).find("GuardUnit_Functions"), std::string::npos);
  // Seven compiled snippets in the unit, three in the limited unit, one set each.
  ASSERT_EQ(Records().size(), 10u);
  EXPECT_EQ(fs::file_size(CompiledFilePath(project_file)), 160u);

  const std::string unit_file = project.file("KeyUnit.c"), guard_file = project.file("GuardUnit.c");
  BuildAndRunC("modules_check", {CHECK_PROGRAMS_DIR "/modules_check.c", unit_file, guard_file});
  BuildAndRunC("unit_sample", {WriteSource("unit_sample.c", unit.sample), unit_file});
  BuildAndRunC("guard_sample", {WriteSource("guard_sample.c", guard.sample), guard_file});
}

// The project most of this program's users make: Chinese in its folder and its name.
class GeneratedCForAChineseProject : public GeneratedC {
 protected:
  GeneratedCForAChineseProject() : GeneratedC("发布目录", "加密工程") {}
};

TEST_F(GeneratedCForAChineseProject, ProgramsFindTheirCompiledFile) {
  // The compiled file's name reaches the code as keytool writes the source, in GBK, as a
  // program written for Windows passes it.
  std::vector<std::string> generated;
  for (const std::string& function : kFunctions) {
    Generate(function);
    generated.push_back(LanguageFile(function + ".c"));
  }
  ASSERT_NE(ReadFile(generated.back()).find(Utf8ToGbk("\"加密工程.Exp\"")), std::string::npos);
  generated.push_back(CHECK_PROGRAMS_DIR "/functions_check.c");
  BuildAndRunC("functions_check", generated, {"right"});
}

}  // namespace
}  // namespace keytool
