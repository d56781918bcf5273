// What the tests of the shipped language folders share: a publisher's machine on simulated
// keys (a master key, and a user key provisioned for the custom key), the COM server as
// built, a language folder as keytool lays it out, generation as the page does it, and
// running the programs that compile and check the generated code.
#pragma once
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

namespace keytool::testing {

namespace fs = std::filesystem;

inline constexpr std::uint32_t kCode1 = 0x11223344;
inline constexpr std::uint32_t kCode2 = 0x55667788;
inline constexpr char kCode1Text[] = "11223344";
inline constexpr char kCode2Text[] = "55667788";

// The function templates that both languages ship, in the order of their lists.
inline const std::vector<std::string> kFunctions = {"KeyOpen", "KeyAnd",      "KeyAdd",   "KeySub",
                                                    "KeyOr",   "KeyScramble", "KeyCheck", "KeyPresent"};

inline std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program, its output and errors into log; the exit code, or -1.
inline int RunProgram(const std::vector<std::string>& argv, const std::string& log,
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

// The project's folder: a fresh scratch folder, or a folder of the given name inside one.
class ProjectFolder {
 public:
  explicit ProjectFolder(const std::string& name) : path_(name.empty() ? scratch_.path() : scratch_.file(name)) {
    fs::create_directories(path_);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write_file(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }

 private:
  testsupport::ScratchDir scratch_;
  std::string path_;
};

// A publisher's machine with the language folder as keytool lays it out, a new project
// (by default demo.zpr in a folder of its own), and the COM server's controls.
class GeneratedCode : public ::testing::Test, protected PublisherKeys {
 protected:
  GeneratedCode(const char* language, const std::string& folder, const std::string& project_name)
      : PublisherKeys(kCode1, kCode2, BELMAR_2_LIBRARY),
        project(folder),
        project_file(project.file(project_name + ".zpr")),
        language_(language) {}

  void SetUp() override {
    fs::copy(fs::path(KEYTOOL_PROGRAM_DIR) / language_, fs::path(app.path()) / language_,
             fs::copy_options::recursive);
    ASSERT_TRUE(document.New(project_file));
    compiler = controls.CreateCompilerControl();
    master = controls.CreateMasterKeyControl();
    ASSERT_TRUE(compiler && master);
  }

  // Generates a function or module of the language as the page does; module files are saved
  // into the project's folder under module_file. Returns what the page showed.
  FakeGeneratorView& Generate(const std::string& function, const std::string& module_file = "") {
    views.push_back(std::make_unique<FakeGeneratorView>());
    FakeGeneratorView& view = *views.back();
    if (!module_file.empty()) view.module_file = project.file(module_file);
    GeneratorInput input{LanguageFilesOf(app.path() + "/", language_), function, kCode1Text, kCode2Text};
    CodeGenerator(GeneratorServices{*compiler, *master, random, view, document}, input).GenerateFunction();
    for (const Prompt& prompt : view.prompt.shown) {
      EXPECT_NE(prompt.icon, PromptIcon::Warning) << function << ": " << prompt.text;
      EXPECT_NE(prompt.icon, PromptIcon::Error) << function << ": " << prompt.text;
    }
    return view;
  }

  std::string LanguageFile(const std::string& name) const { return app.file(language_ + "/" + name); }
  // Writes a text the page showed as a source file of the project, in GBK.
  std::string WriteSource(const std::string& name, const std::string& text) {
    project.write_file(name, Utf8ToGbk(text));
    return project.file(name);
  }

  std::vector<InstructionSetRecord> Records() const {
    return ReadProjectFile(project_file).value_or(std::vector<InstructionSetRecord>{});
  }

  ProjectFolder project;
  std::string project_file;
  ProjectDocument document;
  ComControlFactory controls;
  std::unique_ptr<CompilerControl> compiler;
  std::unique_ptr<MasterKeyControl> master;
  OsRandomNumbers random;
  std::vector<std::unique_ptr<FakeGeneratorView>> views;

 private:
  std::string language_;
};

}  // namespace keytool::testing

