// Instruction sets compiled and enciphered by host_9q on a simulated master key, then
// deciphered and run as a user key does it, block by block with the jumps between blocks
// (here in software, with the simulated keys' own cipher and block runner): the registers
// they end with are those of the compiler's evaluation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keysim/block_runner.h"
#include "masterkey/compiler/instruction_compiler.h"
#include "testsupport/host_9q_library.h"
#include "testsupport/instruction_sets.h"
#include "testsupport/param_name.h"
#include "testsupport/sim_keys.h"

namespace host_9q_test {
namespace {

using namespace testsupport;

// Runs the blocks of a deciphered set as a jump-capable user key is driven: the start slot and
// block of a jump come from its position and offset, and a block reached by falling through
// starts at the slot of the last jump. Gives up after `limit` block runs.
std::optional<keysim::Registers> run_set(const std::vector<std::uint8_t>& set, int limit = 2000) {
  keysim::Registers registers{};
  const std::size_t blocks = set.size() / keysim::kBlockSize;
  std::size_t block = 0;
  std::uint8_t start = 0;
  for (int step = 0; block < blocks; ++step) {
    if (step == limit) return std::nullopt;
    const keysim::Block bytes(&set[block * keysim::kBlockSize], keysim::kBlockSize);
    const keysim::JumpRunResult r = keysim::run_block_from(bytes, registers, start);
    if (r.flow == keysim::Flow::End) break;
    if (r.flow == keysim::Flow::Jump) {
      const long target = long(block * 8) + (r.position - 1) / 2 + r.offset;
      if (target < 0 || target > long(set.size())) return std::nullopt;
      block = std::size_t(target) / 8;
      start = std::uint8_t(target % 8);
    } else {
      ++block;
    }
  }
  return registers;
}

class EndToEndSoftware : public ::testing::TestWithParam<InstructionSet> {
 protected:
  testsupport::SimKeys keys;
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  Host9q host;
};

TEST_P(EndToEndSoftware, TheKeysRunGivesTheCompilersRegisters) {
  keys.add_master_key("master", 1);
  const char* text = GetParam().text;
  std::vector<std::uint8_t> compiled(std::size_t(host.mycount(text)));
  std::int32_t line = 0;
  ASSERT_EQ(host.Enc_UseCodeEx(text, kCode1, kCode2, compiled.data(), std::int32_t(compiled.size()), &line), 0)
      << "statement " << line;

  const auto registers = run_set(decipher(compiled));
  ASSERT_TRUE(registers.has_value()) << "the run did not end";

  masterkey::compiler::InstructionCompiler evaluation;
  ASSERT_EQ(evaluation.check(text).code, 0);
  EXPECT_EQ(*registers, evaluation.registers());
}

INSTANTIATE_TEST_SUITE_P(Sets, EndToEndSoftware, ::testing::ValuesIn(instruction_sets()),
                         testsupport::NameFromWhat{});

}  // namespace
}  // namespace host_9q_test
