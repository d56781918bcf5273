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
  GeneratedJava() : GeneratedCode("Java") {}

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

}  // namespace
}  // namespace keytool
