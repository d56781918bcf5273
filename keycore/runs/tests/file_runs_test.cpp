// Runs from files against a scripted key: compiled sets deciphered piece by piece, single
// compiled blocks, plain blocks; file bounds, failures, and the file closed on every path.
#include <gtest/gtest.h>

#include <numeric>

#include "fake_block_key.h"
#include "keycore/runs/compiled_file_runs.h"
#include "keycore/runs/plain_file_runs.h"
#include "keycore/result_codes.h"
#include "open_files.h"
#include "testsupport/param_name.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess::runs {
namespace {

using testing::FakeBlockKey;
using testing::failed;
using testing::ran;
using testing::set_ended;

// The fake deciphers by adding the key byte, so a file of zeros deciphers to the key.
const DecodeKey kKey{10, 11, 12, 13, 14, 15, 16, 17};
const KeyRegisters kStart{0, 0x22, 0x33, 0x44};

// A file of `size` bytes whose byte i is i.
std::string counting_bytes(int size) {
  std::string bytes(std::size_t(size), '\0');
  std::iota(bytes.begin(), bytes.end(), '\0');
  return bytes;
}

std::vector<std::uint8_t> deciphered(int first) {
  std::vector<std::uint8_t> piece;
  for (int i = 0; i < 8; ++i) piece.push_back(std::uint8_t(first + i + kKey[std::size_t(i)]));
  return piece;
}

// A key that also notes how many files the process has open at each block run.
class DescriptorWatchingKey : public FakeBlockKey {
 public:
  std::vector<int> open_at_runs;
  int run_block(const std::uint8_t* block, KeyRegisters& registers) override {
    open_at_runs.push_back(open_descriptor_count());
    return FakeBlockKey::run_block(block, registers);
  }
  int run_block_ex(const std::uint8_t* block, KeyRegisters& registers, std::uint8_t slot,
                   BlockFlow& flow) override {
    open_at_runs.push_back(open_descriptor_count());
    return FakeBlockKey::run_block_ex(block, registers, slot, flow);
  }
};

class FileRuns : public ::testing::Test {
 protected:
  InputFile file(const std::string& name = "set.Exp") { return InputFile::open(dir_.file(name)); }
  int compiled_set(std::int32_t offset, std::int32_t length, std::int32_t max_blocks = 0) {
    return run_compiled_set(key_, kKey, file(), offset, length, registers_, max_blocks,
                            JumpMode::FromKeyType);
  }

  testsupport::ScratchDir dir_;
  DescriptorWatchingKey key_;
  KeyRegisters registers_ = kStart;
};

TEST_F(FileRuns, CompiledSetOfLength24DeciphersThreePiecesAndRunsOneBlock) {
  dir_.write_file("set.Exp", counting_bytes(40));
  const int before = open_descriptor_count();
  EXPECT_EQ(compiled_set(8, 24), 0);
  EXPECT_EQ(key_.commands(), (std::vector<char>{'4', '4', '4', 't', '5'}));
  EXPECT_EQ(key_.holds, 5);
  ASSERT_EQ(key_.pieces_in.size(), 3u);
  EXPECT_EQ(key_.pieces_in[0][0], 8);
  EXPECT_EQ(key_.pieces_in[2][7], 31);
  ASSERT_EQ(key_.blocks_run.size(), 1u);
  std::vector<std::uint8_t> block = deciphered(8);
  const auto second = deciphered(16);
  block.insert(block.end(), second.begin(), second.end());
  EXPECT_EQ(key_.blocks_run[0], block);
  // The file is closed before the first block runs.
  EXPECT_EQ(key_.open_at_runs, std::vector<int>{before});
}

struct ShortCase {
  const char* what;
  std::int32_t offset;
  std::int32_t length;
  std::vector<char> commands;
  int result;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.what; }

// The file holds 32 bytes.
const ShortCase kShortCases[] = {
    {"length 0", 0, 0, {'t'}, 0},
    {"length 7", 0, 7, {'t'}, 0},
    {"length 15 deciphers a piece and runs nothing", 0, 15, {'4', 't'}, 0},
    {"a negative length", 0, -16, {'t'}, 0},
    {"the most negative length", 0, INT32_MIN, {'t'}, 0},
    {"length past the end of the file reads zeros", 0, 40, {'4', '4', '4', '4', '4', 't', '5', '5'}, 0},
    {"offset and length past the end of the file", 16, 24, {'4', '4', '4', 't', '5'}, 0},
    {"an offset past the end deciphers one piece of zeros for all", 40, 16, {'4', 't', '5'}, 0},
    {"a negative offset", -8, 16, {}, kFileReadFailed},
    {"an offset past the end with a short length runs nothing", 40, 4, {'t'}, 0},
    {"the whole file", 0, 32, {'4', '4', '4', '4', 't', '5', '5'}, 0},
    {"a length beyond the whole pieces of the file", 0, 36, {'4', '4', '4', '4', 't', '5', '5'}, 0},
};

class CompiledSetBounds : public FileRuns, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(CompiledSetBounds, ReadsZerosPastTheEndOfTheFile) {
  const ShortCase& c = GetParam();
  dir_.write_file("set.Exp", counting_bytes(32));
  const int before = open_descriptor_count();
  EXPECT_EQ(compiled_set(c.offset, c.length), c.result);
  EXPECT_EQ(key_.commands(), c.commands);
  if (c.result != 0 || c.length < 16) {
    EXPECT_EQ(registers_, kStart);
  }
  EXPECT_EQ(open_descriptor_count(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CompiledSetBounds, ::testing::ValuesIn(kShortCases),
                         testsupport::NameFromWhat());

TEST_F(FileRuns, AGenerousLengthRunsASetThatEndsBeforeTheFileDoes) {
  dir_.write_file("set.Exp", counting_bytes(40));  // two blocks and half a third
  for (std::int32_t length : {4096, INT32_MAX}) {
    key_ = DescriptorWatchingKey();
    registers_ = kStart;
    key_.runs = {ran(), set_ended()};
    EXPECT_EQ(compiled_set(0, length), 0) << length;
    // The five pieces that the file holds, then one piece of zeros that stands for every
    // piece past its end: what is read and kept follows the file, not the length.
    ASSERT_EQ(key_.pieces_in.size(), 6u) << length;
    EXPECT_EQ(key_.pieces_in[4], (std::vector<std::uint8_t>{32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(key_.pieces_in[5], std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(key_.blocks_run.size(), 2u);  // the set ended in its second block
    EXPECT_EQ(registers_.a, 2);
  }
}

TEST_F(FileRuns, BlocksPastTheEndOfTheFileAreDecipheredZeros) {
  dir_.write_file("set.Exp", counting_bytes(40));
  key_.runs = {ran(), ran(), ran(), set_ended()};
  EXPECT_EQ(compiled_set(0, 96), 0);
  ASSERT_EQ(key_.blocks_run.size(), 4u);
  // The fake deciphers a piece of zeros to the decode key itself.
  const std::vector<std::uint8_t> zeros_deciphered(kKey.begin(), kKey.end());
  std::vector<std::uint8_t> half = deciphered(32);
  half.insert(half.end(), zeros_deciphered.begin(), zeros_deciphered.end());
  EXPECT_EQ(key_.blocks_run[2], half);
  std::vector<std::uint8_t> past = zeros_deciphered;
  past.insert(past.end(), zeros_deciphered.begin(), zeros_deciphered.end());
  EXPECT_EQ(key_.blocks_run[3], past);
}

TEST_F(FileRuns, CompiledSetFailuresCloseTheFileAndKeepTheirCodes) {
  dir_.write_file("set.Exp", counting_bytes(48));
  const int before = open_descriptor_count();

  // A piece that fails three times: no further piece, no type query, registers untouched.
  key_.decrypt_rcs = {0, -95, -94, -95};
  EXPECT_EQ(compiled_set(0, 48), -95);
  EXPECT_EQ(key_.commands(), (std::vector<char>{'4', '4', '4', '4'}));
  EXPECT_EQ(key_.holds, 2);
  EXPECT_EQ(registers_, kStart);
  EXPECT_EQ(open_descriptor_count(), before);

  // A block that fails: the registers of the block before it.
  key_ = DescriptorWatchingKey();
  key_.runs = {ran(), failed(-93), failed(-93), failed(-93)};
  EXPECT_EQ(compiled_set(0, 48), -93);
  EXPECT_EQ(registers_.a, 1);
  EXPECT_EQ(open_descriptor_count(), before);

  // The block limit.
  key_ = DescriptorWatchingKey();
  registers_ = kStart;
  EXPECT_EQ(compiled_set(0, 48, 2), kBlockLimitExceeded);
  EXPECT_EQ(registers_.a, 2);
  EXPECT_EQ(open_descriptor_count(), before);

  // A file that is not there.
  key_ = DescriptorWatchingKey();
  EXPECT_EQ(run_compiled_set(key_, kKey, file("missing"), 0, 48, registers_, 0, JumpMode::FromKeyType),
            kFileOpenFailed);
  EXPECT_TRUE(key_.seen.empty());
}

TEST_F(FileRuns, CompiledBlockRunsPlainAndFillsAShortFileWithZeros) {
  dir_.write_file("set.Exp", counting_bytes(12));
  const int before = open_descriptor_count();
  key_.runs = {failed(-94), ran()};
  EXPECT_EQ(run_compiled_block(key_, kKey, file(), 4, registers_), 0);
  // No type query even though the key has jumps; the run retried in its own hold.
  EXPECT_EQ(key_.commands(), (std::vector<char>{'4', '4', '3', '3'}));
  EXPECT_EQ(key_.holds, 3);
  ASSERT_EQ(key_.pieces_in.size(), 2u);
  EXPECT_EQ(key_.pieces_in[0], (std::vector<std::uint8_t>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(key_.pieces_in[1], std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(key_.open_at_runs, (std::vector<int>{before, before}));
  EXPECT_EQ(registers_.a, 1);
}

TEST_F(FileRuns, CompiledBlockFailures) {
  dir_.write_file("set.Exp", counting_bytes(16));
  const int before = open_descriptor_count();
  EXPECT_EQ(run_compiled_block(key_, kKey, file(), -1, registers_), kFileReadFailed);
  EXPECT_EQ(run_compiled_block(key_, kKey, file("missing"), 0, registers_), kFileOpenFailed);
  EXPECT_TRUE(key_.seen.empty());
  key_.decrypt_rcs = {0, -92, -92, -92};
  EXPECT_EQ(run_compiled_block(key_, kKey, file(), 0, registers_), -92);
  EXPECT_EQ(key_.commands(), (std::vector<char>{'4', '4', '4', '4'}));
  key_.runs = {failed(-95), failed(-95), failed(-95)};
  EXPECT_EQ(run_compiled_block(key_, kKey, file(), 0, registers_), -95);
  EXPECT_EQ(registers_, kStart);
  EXPECT_EQ(open_descriptor_count(), before);
}

TEST_F(FileRuns, PlainFileBlockIsTheFirst16BytesRunOnce) {
  dir_.write_file("short", "\x4A\x07");
  key_.runs = {failed(-93), ran()};
  EXPECT_EQ(run_plain_file_block(key_, file("short"), registers_), -93);
  EXPECT_EQ(key_.commands(), std::vector<char>{'3'});
  std::vector<std::uint8_t> expected(16, 0);
  expected[0] = 0x4A;
  expected[1] = 0x07;
  EXPECT_EQ(key_.blocks_run[0], expected);
  EXPECT_EQ(run_plain_file_block(key_, file("missing"), registers_), kFileOpenFailed);
  EXPECT_EQ(key_.seen.size(), 1u);
}

TEST_F(FileRuns, FileBlocksAreReadWhenNeeded) {
  dir_.write_file("plain", counting_bytes(8) + std::string(32, '\x01') + std::string(16, '\x02'));
  const int before = open_descriptor_count();
  // Offset 8: blocks of ones, ones, twos. Block 1 jumps back to block 0 once.
  key_.runs = {ran(), testing::jumped(1, -8), ran(), ran(), set_ended()};
  EXPECT_EQ(run_file_blocks(key_, file("plain"), 8, 48, registers_, 0, JumpMode::FromKeyType), 0);
  std::vector<int> firsts;
  for (const auto& b : key_.blocks_run) firsts.push_back(b[0]);
  EXPECT_EQ(firsts, (std::vector<int>{1, 1, 1, 1, 2}));
  EXPECT_EQ(key_.open_at_runs.front(), before + 1);  // the file stays open while it runs
  EXPECT_EQ(open_descriptor_count(), before);
}

TEST_F(FileRuns, FileBlocksPastTheEndAreZeros) {
  dir_.write_file("plain", std::string(40, '\x01'));  // two whole blocks and half a third
  // The set ends in block 1: the rest is never run.
  key_.runs = {ran(), set_ended()};
  EXPECT_EQ(run_file_blocks(key_, file("plain"), 0, 64, registers_, 0, JumpMode::FromKeyType), 0);
  EXPECT_EQ(key_.commands(), (std::vector<char>{'t', '5', '5'}));
  // Falling through runs the half block and a block of zeros.
  key_ = DescriptorWatchingKey();
  registers_ = kStart;
  EXPECT_EQ(run_file_blocks(key_, file("plain"), 0, 64, registers_, 0, JumpMode::FromKeyType), 0);
  ASSERT_EQ(key_.blocks_run.size(), 4u);
  std::vector<std::uint8_t> half(16, 0);
  std::fill_n(half.begin(), 8, 1);
  EXPECT_EQ(key_.blocks_run[2], half);
  EXPECT_EQ(key_.blocks_run[3], std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(registers_.a, 4);
  // A negative offset fails at the first block, after the type query.
  key_ = DescriptorWatchingKey();
  EXPECT_EQ(run_file_blocks(key_, file("plain"), -16, 32, registers_, 0, JumpMode::FromKeyType),
            kFileReadFailed);
  EXPECT_EQ(key_.commands(), std::vector<char>{'t'});
  // Nothing to run: the type query only; a missing file: nothing at all.
  key_ = DescriptorWatchingKey();
  EXPECT_EQ(run_file_blocks(key_, file("plain"), 0, 15, registers_, 0, JumpMode::FromKeyType), 0);
  EXPECT_EQ(run_file_blocks(key_, file("missing"), 0, 32, registers_, 0, JumpMode::FromKeyType),
            kFileOpenFailed);
  EXPECT_EQ(key_.commands(), std::vector<char>{'t'});
}

}  // namespace
}  // namespace keyaccess::runs
