// The language folders that keytool ships, as a publisher uses them: every template is
// generated on simulated keys through the COM server as built (a master key, and a user key
// provisioned for the custom key), the code is compiled with a small check program (gcc
// against libqorv_ex.so, javac against jbelmarex.jar) and run, and it must do what its
// notes promise. The samples are compiled and run beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com_controls.h"
#include "fake_generator_view.h"
#include "keytool/code_generator.h"
#include "keytool/compiler_control.h"
#include "keytool/gbk.h"
#include "keytool/instruction_pairs.h"
#include "keytool/project_document.h"
#include "keytool/project_file.h"
#include "publisher_keys.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kCode1 = 0x11223344;
constexpr std::uint32_t kCode2 = 0x55667788;
constexpr char kCode1Text[] = "11223344";
constexpr char kCode2Text[] = "55667788";

const std::vector<std::string> kFunctions = {"KeyOpen", "KeyAnd",      "KeyAdd",   "KeySub",
                                             "KeyOr",   "KeyScramble", "KeyCheck", "KeyPresent"};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program, its output and errors into log; the exit code, or -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& log,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* out = std::freopen(log.c_str(), "a", stdout);
    if (!out || ::dup2(::fileno(stdout), 2) < 0) ::_exit(127);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GeneratedCode : public ::testing::Test, protected testing::PublisherKeys {
 protected:
  GeneratedCode() : PublisherKeys(kCode1, kCode2, BELMAR_2_LIBRARY) {}

  void SetUp() override {
    for (const char* language : {"C", "Java"})
      fs::copy(fs::path(KEYTOOL_PROGRAM_DIR) / language, fs::path(app.path()) / language, fs::copy_options::recursive);
    ASSERT_TRUE(document.New(project_file));
    compiler = controls.CreateCompilerControl();
    master = controls.CreateMasterKeyControl();
    ASSERT_TRUE(compiler && master);
  }

  // Generates a function or module of the language as the page does; module files are saved
  // into the project's folder under module_file. Returns what the page showed.
  testing::FakeGeneratorView& Generate(const std::string& language, const std::string& function,
                                       const std::string& module_file = "") {
    views.push_back(std::make_unique<testing::FakeGeneratorView>());
    testing::FakeGeneratorView& view = *views.back();
    if (!module_file.empty()) view.module_file = project.file(module_file);
    GeneratorInput input{LanguageFilesOf(app.path() + "/", language), function, kCode1Text, kCode2Text};
    CodeGenerator(GeneratorServices{*compiler, *master, random, view, document}, input).GenerateFunction();
    for (const Prompt& prompt : view.prompt.shown) {
      EXPECT_NE(prompt.icon, PromptIcon::Warning) << function << ": " << prompt.text;
      EXPECT_NE(prompt.icon, PromptIcon::Error) << function << ": " << prompt.text;
    }
    return view;
  }

  std::string LanguageFile(const std::string& language, const std::string& name) const {
    return app.file(language + "/" + name);
  }
  // Writes a text the page showed as a source file of the project, in GBK.
  std::string WriteSource(const std::string& name, const std::string& text) {
    project.write_file(name, Utf8ToGbk(text));
    return project.file(name);
  }

  // Compiles C sources into a program in the project's folder (beside the compiled file,
  // where the key-access library looks for it) and runs it.
  void BuildAndRunC(const std::string& program, const std::vector<std::string>& sources,
                    const std::vector<std::string>& args = {}) {
    SCOPED_TRACE(program);
    const std::string log = project.file(program + ".log");
    std::vector<std::string> command = {C_COMPILER, "-std=c11", "-Wall", "-Wextra", "-Werror"};
    for (const std::string& flag : Words(SANITIZE_FLAGS)) command.push_back(flag);
    command.insert(command.end(), {"-I" QORV_EX_INCLUDE_DIR, "-I" CHECK_PROGRAMS_DIR, "-I" + project.path()});
    command.insert(command.end(), sources.begin(), sources.end());
    command.insert(command.end(), {"-L" QORV_EX_LIBRARY_DIR, "-lqorv_ex", "-Wl,-rpath," QORV_EX_LIBRARY_DIR, "-o",
                                   project.file(program)});
    ASSERT_EQ(RunProgram(command, log), 0) << ReadFile(log);
    std::vector<std::string> run = {project.file(program)};
    run.insert(run.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(run, log), 0) << ReadFile(log);
  }

  // Compiles Java sources into the project's folder (where the generated classes look for
  // the compiled file) and runs main_class with args.
  void BuildAndRunJava(const std::vector<std::string>& sources, const std::string& main_class,
                       const std::vector<std::string>& args) {
    SCOPED_TRACE(main_class);
    const std::string log = project.file(main_class + ".log");
    std::vector<std::string> javac = {JAVAC, "-encoding", "GBK", "-cp", JBELMAREX_JAR, "-d", project.path(),
                                      CHECK_PROGRAMS_DIR "/CheckData.java"};
    javac.insert(javac.end(), sources.begin(), sources.end());
    ASSERT_EQ(RunProgram(javac, log), 0) << ReadFile(log);
    std::vector<std::string> java = {JAVA, "-Djava.library.path=" JBELMAREX_LIBRARY_DIR, "-cp",
                                     std::string(JBELMAREX_JAR) + ":" + project.path(), main_class};
    java.insert(java.end(), args.begin(), args.end());
    std::vector<std::pair<std::string, std::string>> env;
    if (std::string(JAVA_PRELOAD).size() > 0)
      env = {{"LD_PRELOAD", JAVA_PRELOAD},
             {"ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0"}};
    EXPECT_EQ(RunProgram(java, log, env), 0) << ReadFile(log);
  }

  std::vector<InstructionSetRecord> Records() const {
    return ReadProjectFile(project_file).value_or(std::vector<InstructionSetRecord>{});
  }

  testsupport::ScratchDir project;
  std::string project_file = project.file("demo.zpr");
  ProjectDocument document;
  ComControlFactory controls;
  std::unique_ptr<CompilerControl> compiler;
  std::unique_ptr<MasterKeyControl> master;
  OsRandomNumbers random;
  std::vector<std::unique_ptr<testing::FakeGeneratorView>> views;
};

TEST_F(GeneratedCode, CFunctionsDoWhatTheirNotesPromise) {
  std::vector<std::string> generated;
  for (const std::string& function : kFunctions) {
    SCOPED_TRACE(function);
    const testing::FakeGeneratorView& view = Generate("C", function);
    const std::string file = LanguageFile("C", function + ".c");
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

TEST_F(GeneratedCode, CModulesWorkAsAUnit) {
  const testing::FakeGeneratorView& unit = Generate("C", "KeyUnit", "KeyUnit.c");
  EXPECT_EQ(unit.save_requests.at(0).file_name, "KeyUnit.c");
  EXPECT_EQ(unit.opened_notes, std::vector<std::string>{LanguageFile("C", "KeyUnit.des")});
  const testing::FakeGeneratorView& guard = Generate("C", "LimitedUnit", "GuardUnit.c");
  EXPECT_EQ(guard.opened_notes, std::vector<std::string>{LanguageFile("C", "LimitedUnit.des")});
  EXPECT_NE(ReadFile(project.file("GuardUnit.h")).find("GuardUnit_Functions"), std::string::npos);
  // Seven compiled snippets in the unit, three in the limited unit, one set each.
  ASSERT_EQ(Records().size(), 10u);
  EXPECT_EQ(fs::file_size(CompiledFilePath(project_file)), 160u);

  const std::string unit_file = project.file("KeyUnit.c"), guard_file = project.file("GuardUnit.c");
  BuildAndRunC("modules_check", {CHECK_PROGRAMS_DIR "/modules_check.c", unit_file, guard_file});
  BuildAndRunC("unit_sample", {WriteSource("unit_sample.c", unit.sample), unit_file});
  BuildAndRunC("guard_sample", {WriteSource("guard_sample.c", guard.sample), guard_file});
}

TEST_F(GeneratedCode, JavaFunctionsDoWhatTheirNotesPromise) {
  std::vector<std::string> sources = {CHECK_PROGRAMS_DIR "/FunctionsCheck.java"};
  std::vector<std::string> samples;
  for (const std::string& function : kFunctions) {
    SCOPED_TRACE(function);
    const testing::FakeGeneratorView& view = Generate("Java", function);
    const std::string file = LanguageFile("Java", function + ".java");
    ASSERT_TRUE(fs::exists(file));
    sources.push_back(file);
    sources.push_back(WriteSource(function + "Sample.java", view.sample));
    samples.push_back(function + "Sample");
  }
  ASSERT_EQ(Records().size(), kFunctions.size() - 1);
  BuildAndRunJava(sources, "FunctionsCheck", samples);
}

TEST_F(GeneratedCode, JavaModulesWorkAsAUnit) {
  const testing::FakeGeneratorView& unit = Generate("Java", "KeyUnit", "KeyUnit.java");
  const testing::FakeGeneratorView& guard = Generate("Java", "LimitedUnit", "GuardUnit.java");
  ASSERT_EQ(Records().size(), 10u);
  ASSERT_TRUE(fs::exists(project.file("GuardUnitApi.java")));
  BuildAndRunJava({CHECK_PROGRAMS_DIR "/ModulesCheck.java", project.file("KeyUnit.java"),
                   project.file("GuardUnit.java"), project.file("GuardUnitApi.java"),
                   WriteSource("KeyUnitSample.java", unit.sample), WriteSource("GuardUnitSample.java", guard.sample)},
                  "ModulesCheck", {"KeyUnitSample", "GuardUnitSample"});
}

}  // namespace
}  // namespace keytool
