// Instruction sets compiled and enciphered by host_9q on a simulated master key, appended to a
// compiled file, then deciphered and run by the key-access library on a simulated user key
// provisioned for the same custom key (e_Ini, then Cal_2 as a test run makes it): the
// registers they end with are those of the compiler's evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masterkey/compiler/instruction_compiler.h"
#include "qorv_ex.h"
#include "testsupport/host_9q_library.h"
#include "testsupport/instruction_sets.h"
#include "testsupport/param_name.h"
#include "testsupport/sim_keys.h"

namespace host_9q_test {
namespace {

using namespace testsupport;

// The block limit a test run passes, so that a looping set ends.
constexpr std::int32_t kBlockLimit = 2000;

class EndToEndKey : public ::testing::TestWithParam<InstructionSet> {
 protected:
  testsupport::SimKeys keys;
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  testsupport::ScratchDir files;
  const std::string compiled_file = files.file("sets.Exp");
  Host9q host;
};

TEST_P(EndToEndKey, TheUserKeysRunGivesTheCompilersRegisters) {
  keys.add_master_key("master", 1);
  const std::string user = keys.add_user_key("user", 0x5EED);
  keys.provision("user", std::uint32_t(kCode1), std::uint32_t(kCode2));

  std::int32_t length = 0;
  host.append_set("d=1,c=2", compiled_file, length);  // another set before this one, as in a compiled file
  const std::int32_t offset = host.append_set(GetParam().text, compiled_file, length);

  ASSERT_EQ(e_Ini(user.c_str()), 0);
  std::uint8_t a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(Cal_2(compiled_file.c_str(), offset, length, &a, &b, &c, &d, user.c_str(), kBlockLimit), 0);

  masterkey::compiler::InstructionCompiler evaluation;
  ASSERT_EQ(evaluation.check(GetParam().text).code, 0);
  EXPECT_EQ((masterkey::compiler::SimulatedRegisters{a, b, c, d}), evaluation.registers());
}

INSTANTIATE_TEST_SUITE_P(Sets, EndToEndKey, ::testing::ValuesIn(instruction_sets()),
                         testsupport::NameFromWhat{});

}  // namespace
}  // namespace host_9q_test
