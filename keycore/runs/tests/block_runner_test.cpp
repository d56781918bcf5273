// The block runner against a scripted key: which blocks go out, from which slot, with
// which command, and what the run returns.
#include "keycore/runs/block_runner.h"

#include <gtest/gtest.h>

#include "fake_block_key.h"
#include "keycore/result_codes.h"
#include "testsupport/param_name.h"

namespace keyaccess::runs {
namespace {

using testing::FakeBlockKey;
using testing::RunAnswer;
using testing::failed;
using testing::jumped;
using testing::ran;
using testing::set_ended;

// A block that went out: its index, start slot and command ('3' or '5').
struct Sent {
  int block;
  int slot;
  char command;
};

// One scripted run. The answers are used one per try, not one per block, so a block that is
// retried appears in sent once for each try; when the answers run out, further tries succeed
// without a jump.
struct FlowCase {
  const char* what;
  std::int32_t length;
  // 0 means no limit. The limit counts steps, repeated blocks included, and is an error only if
  // another block is still due: limit 2 on two blocks returns 0.
  std::int32_t max_blocks;
  std::vector<RunAnswer> answers;
  std::vector<Sent> sent;
  int result;
  // Type 3 with a type_rc of 0 makes the blocks go out as '5'. Any other type, or a failed query,
  // gives '3', which has no flow to follow.
  std::int32_t type = 3;
  int type_rc = 0;
  JumpMode jumps = JumpMode::FromKeyType;
};

// Printed by its description, so that test names and failures stay readable.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.what; }

// The expected sends of a run without jumps: start slot 0 and command '3' for each block.
std::vector<Sent> plain(std::initializer_list<int> blocks) {
  std::vector<Sent> out;
  for (int b : blocks) out.push_back({b, 0, '3'});
  return out;
}

// A block has 8 slots of two bytes, and the jump rows fit this sum: target = block * 8 + position
// / 2 + offset, with the division rounded down. Position 15 and offset 9 in block 0 give 7 + 9 =
// 16, which is block 2 slot 0. Position 5 and offset 3 in block 1 give 8 + 2 + 3 = 13, which is
// block 1 slot 5, and that start slot then stays for the blocks that follow.
const FlowCase kFlows[] = {
    {"four blocks on a key of another type", 64, 0, {}, plain({0, 1, 2, 3}), 0, /*type*/ 6},
    {"a failed type query runs plain blocks", 32, 0, {}, plain({0, 1}), 0, 3, /*type_rc*/ -95},
    {"jumps off asks no type", 32, 0, {}, plain({0, 1}), 0, 3, 0, JumpMode::Off},
    {"no limit runs every block", 48, 0, {}, {{0, 0, '5'}, {1, 0, '5'}, {2, 0, '5'}}, 0},
    {"limit 3 on four blocks", 64, 3, {}, {{0, 0, '5'}, {1, 0, '5'}, {2, 0, '5'}}, kBlockLimitExceeded},
    {"limit 3 on a plain key", 64, 3, {}, plain({0, 1, 2}), kBlockLimitExceeded, 6},
    {"limit equal to the blocks", 32, 2, {}, {{0, 0, '5'}, {1, 0, '5'}}, 0},
    {"limit -1 stops before the first block", 64, -1, {}, {}, kBlockLimitExceeded},
    {"the set ends after the first block", 48, 0, {set_ended()}, {{0, 0, '5'}}, 0},
    {"jump back from block 1 position 1 offset -8",
     32, 0, {ran(), jumped(1, -8), ran(), set_ended()},
     {{0, 0, '5'}, {1, 0, '5'}, {0, 0, '5'}, {1, 0, '5'}}, 0},
    {"jump within block 1 to slot 5 is carried into later blocks",
     64, 0, {ran(), jumped(5, 3)},
     {{0, 0, '5'}, {1, 0, '5'}, {1, 5, '5'}, {2, 5, '5'}, {3, 5, '5'}}, 0},
    {"forward jump over a block", 48, 0, {jumped(15, 9)}, {{0, 0, '5'}, {2, 0, '5'}}, 0},
    {"any flow but 0 and 2 is a jump", 32, 0, {jumped(1, 8, 7)}, {{0, 0, '5'}, {1, 0, '5'}}, 0},
    {"position 0 counts as slot 0", 32, 0, {ran(), jumped(0, -8), set_ended()},
     {{0, 0, '5'}, {1, 0, '5'}, {0, 0, '5'}}, 0},
    {"target equal to the length ends the run", 32, 0, {jumped(1, 32)}, {{0, 0, '5'}}, 0},
    {"target past the length", 32, 0, {jumped(1, 33)}, {{0, 0, '5'}}, kJumpOutsideSet},
    {"target below 0", 32, 0, {ran(), jumped(1, -9)}, {{0, 0, '5'}, {1, 0, '5'}}, kJumpOutsideSet},
    {"target past the last whole block but within the length ends the run",
     40, 0, {jumped(1, 17)}, {{0, 0, '5'}}, 0},
    {"a jump back counts as a step", 16, 3, {jumped(1, 0), jumped(1, 0), jumped(1, 0)},
     {{0, 0, '5'}, {0, 0, '5'}, {0, 0, '5'}}, kBlockLimitExceeded},
    {"length 15 runs nothing", 15, 0, {}, {}, 0},
    {"length 0 runs nothing", 0, 0, {}, {}, 0},
    {"a negative length runs nothing", -32, 0, {}, {}, 0},
    {"a failing block stops the run", 48, 0, {ran(), failed(-94), failed(-94), failed(-95)},
     {{0, 0, '5'}, {1, 0, '5'}, {1, 0, '5'}, {1, 0, '5'}}, -95},
    {"a block that fails twice then runs", 32, 0, {failed(-93), failed(-93), ran()},
     {{0, 0, '5'}, {0, 0, '5'}, {0, 0, '5'}, {1, 0, '5'}}, 0},
    {"a failing plain block stops the run", 32, 0, {failed(-92), failed(-92), failed(-92)},
     plain({0, 0, 0}), -92, 6},
};

class RunnerFlows : public ::testing::TestWithParam<FlowCase> {};

TEST_P(RunnerFlows, SendsTheBlocksTheFlowAsksFor) {
  const FlowCase& c = GetParam();
  FakeBlockKey key;
  key.type = c.type;
  key.type_rc = c.type_rc;
  key.runs.assign(c.answers.begin(), c.answers.end());
  // A negative length gives an empty buffer, and the division drops a partial block: 40 bytes make
  // 2 blocks, 15 make none.
  const auto set = testing::numbered_blocks(std::max(c.length, 0) / kBlockBytes);
  BufferBlocks source(set);
  // A starts at 0 because the fake adds 1 to it for each successful run; the other values differ
  // so that a mixed-up register shows.
  KeyRegisters registers{0, 0x22, 0x33, 0x44};

  EXPECT_EQ(run_blocks(key, source, registers, c.length, c.max_blocks, c.jumps), c.result);

  const bool asks_type = c.jumps == JumpMode::FromKeyType;
  // Stops here if the expected type query is missing, since seen[0] is read next.
  ASSERT_FALSE(key.seen.empty() && asks_type);
  std::size_t first_block = 0;
  if (asks_type) {
    EXPECT_EQ(key.seen[0].command, 't');
    first_block = 1;
  }
  // Must be an ASSERT: the loop below indexes seen by the length of sent.
  ASSERT_EQ(key.seen.size() - first_block, c.sent.size());
  int succeeded = 0;
  for (std::size_t i = 0; i < c.sent.size(); ++i) {
    const auto& seen = key.seen[first_block + i];
    EXPECT_EQ(seen.command, c.sent[i].command) << "block run " << i;
    EXPECT_EQ(seen.block, c.sent[i].block) << "block run " << i;
    EXPECT_EQ(seen.start_slot, c.sent[i].slot) << "block run " << i;
    // Sends beyond the scripted answers count as successes. Two failures, a success and one
    // unscripted send give A = 2.
    if (i >= c.answers.size() || c.answers[i].rc == 0) ++succeeded;
  }
  // A counts the successful runs; the other registers pass through untouched.
  EXPECT_EQ(registers, (KeyRegisters{std::uint8_t(succeeded), 0x22, 0x33, 0x44}));
  // The lock has to be released on the early exits too, such as a failed block or a reached limit.
  EXPECT_FALSE(key.held);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerFlows, ::testing::ValuesIn(kFlows), testsupport::NameFromWhat());

TEST(BufferBlocks, RefusesBlocksOutsideTheBuffer) {
  const auto set = testing::numbered_blocks(2);
  // The span shows 24 of the 32 bytes. Block 1 would need bytes 16 to 31, so it is refused rather
  // than filled up with zeros as file blocks are.
  BufferBlocks source(std::span<const std::uint8_t>(set).first(24));
  std::uint8_t block[kBlockBytes];
  EXPECT_EQ(source.fetch(0, block), 0);
  EXPECT_EQ(source.fetch(1, block), kFileReadFailed);
  EXPECT_EQ(source.fetch(-1, block), kFileReadFailed);
}

}  // namespace
}  // namespace keyaccess::runs
