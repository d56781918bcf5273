// Holds and tries of the run commands: one hold per command with all its tries, outputs
// only from a successful try, and the lock free between blocks and pieces.
#include "keycore/runs/key_holds.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "fake_block_key.h"
#include "keycore/runs/compiled_file_runs.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess::runs {
namespace {

using testing::FakeBlockKey;
using testing::failed;
using testing::ran;

const std::uint8_t kBlock[kBlockBytes] = {7};

TEST(KeyHolds, TriesShareOneHoldAndTheLastCodeStands) {
  FakeBlockKey key;
  key.runs = {failed(-93), failed(-94), failed(-95), ran()};
  KeyRegisters registers{1, 2, 3, 4};
  EXPECT_EQ(run_block_held(key, kBlock, registers, Tries::UpToThree), -95);
  EXPECT_EQ(registers, (KeyRegisters{1, 2, 3, 4}));
  ASSERT_EQ(key.seen.size(), 3u);
  for (const auto& seen : key.seen) EXPECT_EQ(seen.hold, 1);

  // The next command has a hold of its own.
  EXPECT_EQ(run_block_held(key, kBlock, registers, Tries::UpToThree), 0);
  EXPECT_EQ(key.seen.back().hold, 2);
  EXPECT_EQ(registers, (KeyRegisters{2, 2, 3, 4}));
  EXPECT_FALSE(key.held);
}

TEST(KeyHolds, OnceIsOneTry) {
  FakeBlockKey key;
  key.runs = {failed(-93), ran()};
  KeyRegisters registers;
  EXPECT_EQ(run_block_held(key, kBlock, registers, Tries::Once), -93);
  EXPECT_EQ(key.seen.size(), 1u);
}

TEST(KeyHolds, TheTypeQueryIsAskedOnceAndOnlyType3Jumps) {
  struct Case {
    int rc;
    std::int32_t type;
    bool jumps;
  };
  for (const Case c : {Case{0, 3, true}, Case{0, 6, false}, Case{-95, 3, false}, Case{-92, 0, false}}) {
    FakeBlockKey key;
    key.type_rc = c.rc;
    key.type = c.type;
    EXPECT_EQ(key_runs_jumps(key), c.jumps) << c.rc << " " << c.type;
    EXPECT_EQ(key.commands(), std::vector<char>{'t'});
  }
}

TEST(KeyHolds, DecipherPieceWritesOnlyASuccessfulAnswer) {
  FakeBlockKey key;
  key.decrypt_rcs = {-94, -94, -94};
  const DecodeKey decode_key{1, 1, 1, 1, 1, 1, 1, 1};
  const std::uint8_t input[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  std::uint8_t output[8] = {};
  EXPECT_EQ(decipher_piece(key, decode_key, input, output), -94);
  EXPECT_EQ(output[0], 0);
  EXPECT_EQ(key.holds, 1);
  EXPECT_EQ(decipher_piece(key, decode_key, input, output), 0);
  EXPECT_EQ(output[0], 11);
  EXPECT_EQ(output[7], 18);
}

TEST(KeyHolds, RunBlockExSetsFlowOnlyOnSuccess) {
  FakeBlockKey key;
  key.runs = {failed(-95), failed(-95), failed(-95), testing::jumped(5, -2)};
  KeyRegisters registers;
  BlockFlow flow{9, 9, 9};
  EXPECT_EQ(run_block_ex_held(key, kBlock, registers, 4, flow), -95);
  EXPECT_EQ(flow.flow, 9);
  EXPECT_EQ(run_block_ex_held(key, kBlock, registers, 4, flow), 0);
  EXPECT_EQ(flow.flow, 1);
  EXPECT_EQ(flow.offset, -2);
  EXPECT_EQ(flow.position, 5);
  EXPECT_EQ(key.seen.back().start_slot, 4);
}

// A key whose lock is a real mutex. Whenever the runner comes to take the lock, another
// thread must be able to take it first; while a command runs, no other thread can.
class ThreadCheckedKey : public FakeBlockKey {
 public:
  int free_when_asked = 0;
  int busy_during_command = 0;

  bool lock() override {
    if (other_thread_can_lock()) ++free_when_asked;
    mutex_.lock();
    return FakeBlockKey::lock();
  }
  void unlock() override {
    FakeBlockKey::unlock();
    mutex_.unlock();
  }
  int run_block_ex(const std::uint8_t* block, KeyRegisters& registers, std::uint8_t start_slot,
                   BlockFlow& flow) override {
    if (!other_thread_can_lock()) ++busy_during_command;
    return FakeBlockKey::run_block_ex(block, registers, start_slot, flow);
  }
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) override {
    if (!other_thread_can_lock()) ++busy_during_command;
    return FakeBlockKey::decrypt8(key, input, output);
  }

 private:
  bool other_thread_can_lock() {
    bool took = false;
    std::thread([&] {
      took = mutex_.try_lock();
      if (took) mutex_.unlock();
    }).join();
    return took;
  }
  std::mutex mutex_;
};

TEST(KeyHolds, TheLockIsFreeBetweenPiecesAndBlocks) {
  testsupport::ScratchDir dir;
  dir.write_file("set.Exp", std::string(48, '\x01'));
  ThreadCheckedKey key;
  KeyRegisters registers;
  EXPECT_EQ(run_compiled_set(key, DecodeKey{}, InputFile::open(dir.file("set.Exp")), 0, 48,
                             registers, 0, JumpMode::FromKeyType),
            0);
  // 6 pieces, the type query and 3 blocks: ten holds, each taken while the lock was free.
  EXPECT_EQ(key.holds, 10);
  EXPECT_EQ(key.free_when_asked, 10);
  EXPECT_EQ(key.busy_during_command, 9);
}

}  // namespace
}  // namespace keyaccess::runs
