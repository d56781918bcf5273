// The Java language folder as a publisher uses it: every template is generated on simulated
// keys, the code is compiled with javac against jbelmarex.jar together with a small check
// program and run, and it must do what its notes promise. The samples run beside it.
#include "generated_code_fixture.h"

namespace keytool {
namespace {

using testing::kFunctions;
using testing::ReadFile;
using testing::RunProgram;
namespace fs = std::filesystem;

class GeneratedJava : public testing::GeneratedCode {
 protected:
  explicit GeneratedJava(const std::string& folder = "", const std::string& project_name = "demo")
      : GeneratedCode("Java", folder, project_name) {}

  // Compiles Java sources into the project's folder (where the generated classes look for
  // the compiled file) and runs main_class with args. javac reads the sources in
  // source_encoding, or in its own default when that is empty. Java runs in a UTF-8 locale,
  // as on a desktop, so that it names files in any script.
  void BuildAndRunJava(const std::vector<std::string>& sources, const std::string& main_class,
                       const std::vector<std::string>& args, const std::string& source_encoding = "GBK") {
    SCOPED_TRACE(main_class);
    const std::string log = project.file(main_class + ".log");
    std::vector<std::string> javac = {JAVAC, "-cp", JBELMAREX_JAR, "-d", project.path(),
                                      CHECK_PROGRAMS_DIR "/CheckData.java"};
    if (!source_encoding.empty()) javac.insert(javac.begin() + 1, {"-encoding", source_encoding});
    javac.insert(javac.end(), sources.begin(), sources.end());
    std::vector<std::pair<std::string, std::string>> env = {{"LC_ALL", "C.UTF-8"}};
    ASSERT_EQ(RunProgram(javac, log, env), 0) << ReadFile(log);
    std::vector<std::string> java = {JAVA, "-Djava.library.path=" JBELMAREX_LIBRARY_DIR, "-cp",
                                     std::string(JBELMAREX_JAR) + ":" + project.path(), main_class};
    java.insert(java.end(), args.begin(), args.end());
    if (std::string(JAVA_PRELOAD).size() > 0)
      env.insert(env.end(), {{"LD_PRELOAD", JAVA_PRELOAD},
                             {"ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0"}});
    EXPECT_EQ(RunProgram(java, log, env), 0) << ReadFile(log);
  }
};

TEST_F(GeneratedJava, FunctionsDoWhatTheirNotesPromise) {
  std::vector<std::string> sources = {CHECK_PROGRAMS_DIR "/FunctionsCheck.java"};
  std::vector<std::string> samples;
  for (const std::string& function : kFunctions) {
    SCOPED_TRACE(function);
    const testing::FakeGeneratorView& view = Generate(function);
    const std::string file = LanguageFile(function + ".java");
    ASSERT_TRUE(fs::exists(file));
    sources.push_back(file);
    sources.push_back(WriteSource(function + "Sample.java", view.sample));
    samples.push_back(function + "Sample");
  }
  ASSERT_EQ(Records().size(), kFunctions.size() - 1);
  BuildAndRunJava(sources, "FunctionsCheck", samples);
}

TEST_F(GeneratedJava, ModulesWorkAsAUnit) {
  const testing::FakeGeneratorView& unit = Generate("KeyUnit", "KeyUnit.java");
  const testing::FakeGeneratorView& guard = Generate("LimitedUnit", "GuardUnit.java");
  ASSERT_EQ(Records().size(), 10u);
  ASSERT_TRUE(fs::exists(project.file("GuardUnitApi.java")));
  BuildAndRunJava({CHECK_PROGRAMS_DIR "/ModulesCheck.java", project.file("KeyUnit.java"),
                   project.file("GuardUnit.java"), project.file("GuardUnitApi.java"),
                   WriteSource("KeyUnitSample.java", unit.sample), WriteSource("GuardUnitSample.java", guard.sample)},
                  "ModulesCheck", {"KeyUnitSample", "GuardUnitSample"});
}

// The project most of this program's users make: Chinese in its folder and its name.
class GeneratedJavaForAChineseProject : public GeneratedJava {
 protected:
  GeneratedJavaForAChineseProject() : GeneratedJava("发布目录", "加密工程") {}
};

TEST_F(GeneratedJavaForAChineseProject, CodeCompilesWithJavacsDefaultsAndFindsItsCompiledFile) {
  std::vector<std::string> sources = {CHECK_PROGRAMS_DIR "/FunctionsCheck.java"};
  std::vector<std::string> samples;
  for (const std::string& function : kFunctions) {
    const testing::FakeGeneratorView& view = Generate(function);
    sources.push_back(LanguageFile(function + ".java"));
    sources.push_back(WriteSource(function + "Sample.java", view.sample));
    samples.push_back(function + "Sample");
  }
  BuildAndRunJava(sources, "FunctionsCheck", samples, "");
}

}  // namespace
}  // namespace keytool
