// Instruction sets compiled and enciphered by host_9q on a simulated master key, appended to
// a compiled file, then run by qorv_Ex3 through NT_KEYDRV3 on a key whose data area holds
// the decode key of the same custom key (e_Ini, then Cal_2): the registers they end with are
// those of the compiler's evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drv3_keys.h"
#include "masterkey/compiler/instruction_compiler.h"
#include "qorv_ex3.h"
#include "testsupport/host_9q_library.h"
#include "testsupport/instruction_sets.h"
#include "testsupport/param_name.h"

namespace qorv_ex3_test {
namespace {

using testsupport::InstructionSet;

constexpr std::int32_t kBlockLimit = 2000;

// The decode key of (code1, code2) as a key keeps it: each code least significant byte first.
std::vector<std::uint8_t> decode_key_source(std::int32_t code1, std::int32_t code2) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t code : {std::uint32_t(code1), std::uint32_t(code2)})
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(code >> (8 * i)));
  return bytes;
}

class Ex3Host9qSets : public ::testing::TestWithParam<InstructionSet> {
 protected:
  Drv3Keys keys;
  testsupport::ScratchDir files;
  const std::string compiled_file = files.file("sets.Exp");
  testsupport::Host9q host;
};

TEST_P(Ex3Host9qSets, RunThroughNtKeydrv3ToTheCompilersRegisters) {
  keys.add_master_key("master", 1);
  const std::string key = keys.add("user", 0x5EED);
  keys.put_data("user", 0, decode_key_source(testsupport::kCode1, testsupport::kCode2));

  std::int32_t length = 0;
  host.append_set("d=1,c=2", compiled_file, length);  // another set before this one, as in a compiled file
  const std::int32_t offset = host.append_set(GetParam().text, compiled_file, length);

  ASSERT_EQ(e_Ini(kFactory1, kFactory2, key.c_str()), 0);
  std::uint8_t a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(Cal_2(compiled_file.c_str(), offset, length, &a, &b, &c, &d, key.c_str(), kBlockLimit), 0);

  masterkey::compiler::InstructionCompiler evaluation;
  ASSERT_EQ(evaluation.check(GetParam().text).code, 0);
  EXPECT_EQ((masterkey::compiler::SimulatedRegisters{a, b, c, d}), evaluation.registers());
}

INSTANTIATE_TEST_SUITE_P(Sets, Ex3Host9qSets, ::testing::ValuesIn(testsupport::instruction_sets()),
                         testsupport::NameFromWhat{});

}  // namespace
}  // namespace qorv_ex3_test
