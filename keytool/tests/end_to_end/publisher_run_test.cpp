// What a publisher does end to end: keytool compiles a project through its compile driver
// and the COM server as it is built, on a simulated master key, under a custom key; the
// publisher's program then runs each set from the compiled file with e_Ini and Cal_2 of the
// key-access library on a simulated user key provisioned for that custom key. Each run ends
// with the registers that keytool's software evaluator gives for the set.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com_controls.h"
#include "keytool/compile_driver.h"
#include "keytool/compiler_control.h"
#include "keytool/evaluator.h"
#include "keytool/project_file.h"
#include "qorv_ex.h"
#include "publisher_keys.h"
#include "testsupport/loaded_library.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace keytool {
namespace {

constexpr std::uint32_t kCode1 = 0xA1B2C3D4;
constexpr std::uint32_t kCode2 = 0x0F1E2D3C;
constexpr char kCode1Text[] = "A1B2C3D4";
constexpr char kCode2Text[] = "0F1E2D3C";
// The block limit of a test run.
constexpr std::int32_t kBlockLimit = 2000;

using Registers = std::array<std::uint8_t, 4>;

// Numbers, so that a failure prints them as such.
std::array<int, 4> Values(const Registers& r) { return {r[0], r[1], r[2], r[3]}; }

struct Set {
  const char* text;
  Registers before;  // what the program puts into the registers
};

// Every operation the evaluator and the key share, with a register and with a constant,
// moves, rotations, registers read before they are written, one whole block, two blocks
// and three.
const std::vector<Set> kSets = {
    {"a=5,b=a+3,c=b-1,d=c&6", {0, 0, 0, 0}},
    {"a=a+b,b=b-c,c=c^d,d=d|a,a=a&c,b=b>1,c=c<1,d=d+200", {17, 42, 99, 200}},
    {"a=77,b=a,c=b,d=c,c=1,a=b<1,b=a^c,d=d+1,c=d|b", {1, 2, 3, 4}},
    {"a=250,b=a+10,c=5,d=c-6,a=b^255,b=7+a,c=3&d,d=1|c,a=a>1,b=b<1,c=c-d,d=d&a,a=b|c,b=c^d,"
     "c=d+a,d=a-b,a=d",
     {9, 8, 7, 6}},
};

class PublisherRun : public ::testing::Test, protected testing::PublisherKeys {
 protected:
  PublisherRun() : PublisherKeys(kCode1, kCode2, BELMAR_2_LIBRARY) {}

  testsupport::ScratchDir project;
  // The publisher's program loads the key-access library as it is delivered.
  testsupport::LoadedLibrary key_access{QORV_EX_NEW_LIBRARY};
  decltype(&::e_Ini) e_ini = key_access.symbol<decltype(&::e_Ini)>("e_Ini");
  decltype(&::Cal_2) cal_2 = key_access.symbol<decltype(&::Cal_2)>("Cal_2");
};

TEST_F(PublisherRun, EachCompiledSetRunsOnTheUserKeyToTheEvaluatorsRegisters) {
  ComControlFactory controls;
  const std::unique_ptr<CompilerControl> compiler = controls.CreateCompilerControl();
  const std::unique_ptr<MasterKeyControl> master = controls.CreateMasterKeyControl();
  ASSERT_TRUE(compiler);
  SetCompiler sets(*compiler, master.get(), kCode1Text, kCode2Text);
  std::vector<InstructionSetRecord> records;
  for (const Set& set : kSets) records.push_back({"set", set.text, "", "", "", "f"});
  const std::string project_file = project.file("demo.zpr");
  ASSERT_EQ(CompileProject(records, sets, project_file).status,
            CompileOutcome::Status::Compiled);

  const std::string compiled_file = CompiledFilePath(project_file);
  ASSERT_EQ(e_ini(user.c_str()), 0);
  for (std::size_t i = 0; i < kSets.size(); ++i) {
    SCOPED_TRACE(kSets[i].text);
    Registers key = kSets[i].before;
    ASSERT_EQ(cal_2(compiled_file.c_str(), std::stoi(records[i].position), std::stoi(records[i].length), &key[0],
                    &key[1], &key[2], &key[3], user.c_str(), kBlockLimit),
              0);
    Registers software = kSets[i].before;
    ASSERT_EQ(EvaluateExpressionList(software[0], software[1], software[2], software[3], kSets[i].text), 0);
    EXPECT_EQ(Values(key), Values(software));
  }
}

}  // namespace
}  // namespace keytool
