// The decode-key and run exports end to end: sets built by hand, enciphered by a simulated
// master key, written to a compiled file and run in a simulated user key provisioned for
// the same custom key, give the registers that running the sets in software gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "keycore/hex_forms.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "qorv_ex.h"
#include "testsupport/block_builder.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace testsupport::blocks;
using keyaccess::KeyRegisters;

constexpr std::uint32_t kCode1 = 0x1A2B3C4D;
constexpr std::uint32_t kCode2 = 0x5E6F7081;

// Straight-line code over two blocks.
const std::vector<std::uint8_t> kStraight = set_of({
    {load(A, 5), add(B, A, 3), xor_reg(C, B, D), rotate_left(D, C)},
    {sub(A, A, 1), add(D, D, 0x40), xor_reg(B, B, C)},
});
// A loop whose body spans blocks 1 and 2 (a jump back across blocks), a conditional exit to
// block 3 and a jump over block 4 to block 5.
const std::vector<std::uint8_t> kLoop = set_of({
    {load(A, 0), load(B, 3), load(C, 1)},
    {add(A, A, 7), rotate_left(C, C), xor_reg(D, D, A)},
    {sub(B, B, 1), jump_if_equal(B, 0, 7), go_to(-10)},
    {go_to(16)},
    {load(A, 0xEE), load(D, 0xEE), end()},
    {add(D, D, 1), end()},
});
// Ends in its first block; the second would change A.
const std::vector<std::uint8_t> kEndsEarly = set_of({{load(A, 1), end()}, {load(A, 2)}});
// Four straight blocks, one register step each.
const std::vector<std::uint8_t> kFourSteps =
    set_of({{add(A, A, 1)}, {add(A, A, 2)}, {add(A, A, 4)}, {add(A, A, 8)}});

const KeyRegisters kStart{9, 8, 7, 6};

std::vector<std::uint8_t> prefix(const std::vector<std::uint8_t>& set, std::size_t n) {
  return {set.begin(), set.begin() + long(n)};
}

// A set stored in a file: where it starts and how long it is.
struct Placed {
  std::int32_t offset;
  std::int32_t length;
};

class RunExports : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_.add_user_key("k", 0x1234);
    keys_.provision("k", kCode1, kCode2);
  }

  // Writes the sets back to back, enciphered (compiled) or as they are (plain), after `lead`
  // bytes of something else.
  std::vector<Placed> write_sets(const std::string& name, const std::vector<std::vector<std::uint8_t>>& sets,
                                 bool enciphered, std::size_t lead = 0) {
    std::string content(lead, '\x5A');
    std::vector<Placed> placed;
    for (const auto& set : sets) {
      placed.push_back({std::int32_t(content.size()), std::int32_t(set.size())});
      content += as_text(enciphered ? encipher_with_master_key(kCode1, kCode2, set) : set);
    }
    files_.write_file(name, content);
    return placed;
  }
  std::string file(const std::string& name) const { return files_.file(name); }

  // Cal_2 on the key "k" with the registers starting at `registers`.
  int cal_2(const std::string& name, Placed at, KeyRegisters& registers, std::int32_t max_blocks = 0,
            const char* key_path = "sim:k") {
    return Cal_2(file(name).c_str(), at.offset, at.length, &registers.a, &registers.b, &registers.c,
                 &registers.d, key_path, max_blocks);
  }

  // The command byte of each request sent to a key since its log was cleared.
  std::vector<int> commands_sent(const std::string& key) const {
    std::vector<int> out;
    for (const auto& request : keys_.sent_requests(key)) out.push_back(request.size() > 2 ? request[2] : -1);
    return out;
  }
  void log_from_now(const std::string& key) {
    keys_.set_logging(key, true);
    keys_.clear_log(key);
  }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir files_;
};

TEST_F(RunExports, CompiledSetsRunAsInSoftware) {
  const auto placed = write_sets("sets.Exp", {kStraight, kLoop, kEndsEarly}, true, 8);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  const std::vector<std::vector<std::uint8_t>> sets = {kStraight, kLoop, kEndsEarly};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    for (std::int32_t limit : {0, 2000}) {
      KeyRegisters registers = kStart;
      EXPECT_EQ(cal_2("sets.Exp", placed[i], registers, limit), 0) << "set " << i;
      EXPECT_EQ(registers, run_in_software(sets[i], kStart)) << "set " << i;
    }
  }
  // The loop takes more block runs than it has blocks.
  KeyRegisters registers = kStart;
  EXPECT_EQ(cal_2("sets.Exp", placed[1], registers, 6), -1161);
}

TEST_F(RunExports, NamesInGbkFindTheirFiles) {
  // A program written for Windows passes its names in GBK; the files are
  // named in UTF-8 here.
  std::filesystem::create_directory(file("加密工程"));
  const auto placed = write_sets("加密工程/工程.Exp", {kStraight}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  const std::string gbk_name = platform::utf8_to_gbk(file("加密工程/工程.Exp"));
  KeyRegisters registers = kStart;
  EXPECT_EQ(Cal_2(gbk_name.c_str(), placed[0].offset, placed[0].length, &registers.a, &registers.b, &registers.c,
                  &registers.d, "sim:k", 0),
            0);
  EXPECT_EQ(registers, run_in_software(kStraight, kStart));
}

TEST_F(RunExports, SetAuthWithTheMemoryTextsActsAsEIni) {
  const auto placed = write_sets("loop.Exp", {kLoop}, true);
  const auto memory = keys_.state("k").memory;
  char h1[9], h2[9];
  keyaccess::long_pair_to_hex(memory.data(), h1, h2);

  SetAuth("0", "0");
  KeyRegisters wrong = kStart;
  const int rc = cal_2("loop.Exp", placed[0], wrong, 50);
  EXPECT_FALSE(rc == 0 && wrong == run_in_software(kLoop, kStart)) << "deciphered under the wrong key";

  SetAuth(h1, h2);
  KeyRegisters registers = kStart;
  EXPECT_EQ(cal_2("loop.Exp", placed[0], registers), 0);
  EXPECT_EQ(registers, run_in_software(kLoop, kStart));
}

TEST_F(RunExports, AFailedEIniKeepsTheStoredKey) {
  const auto placed = write_sets("loop.Exp", {kLoop}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  EXPECT_EQ(e_Ini("sim:none"), -92);
  keys_.set_faults("k", {.force_status = 1});
  EXPECT_EQ(e_Ini("sim:k"), -83);
  keys_.set_faults("k", {});
  KeyRegisters registers = kStart;
  EXPECT_EQ(cal_2("loop.Exp", placed[0], registers), 0);
  EXPECT_EQ(registers, run_in_software(kLoop, kStart));
}

TEST_F(RunExports, EIniReadsEightBytesEachOnce) {
  log_from_now("k");
  ASSERT_EQ(e_Ini(""), 0);
  const auto requests = keys_.sent_requests("k");
  ASSERT_EQ(requests.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(requests[i][2], 0x10);
    EXPECT_EQ(requests[i][4], i);  // address low byte
  }
}

TEST_F(RunExports, Cal2OfLength24DeciphersThreePiecesAndRunsOneBlock) {
  const auto placed = write_sets("sets.Exp", {kStraight}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  log_from_now("k");
  KeyRegisters registers = kStart;
  EXPECT_EQ(cal_2("sets.Exp", {placed[0].offset, 24}, registers), 0);
  EXPECT_EQ(commands_sent("k"), (std::vector<int>{0x04, 0x04, 0x04, 0x02, 0x05}));
  EXPECT_EQ(registers, run_in_software(prefix(kStraight, 16), kStart));

  for (std::int32_t length : {0, 7, 15, -16}) {
    registers = kStart;
    EXPECT_EQ(cal_2("sets.Exp", {0, length}, registers), 0) << length;
    EXPECT_EQ(registers, kStart) << length;
  }
}

TEST_F(RunExports, Cal2BlockLimit) {
  const auto placed = write_sets("four.Exp", {kFourSteps}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  KeyRegisters registers = kStart;
  EXPECT_EQ(cal_2("four.Exp", placed[0], registers, 3), -1161);
  EXPECT_EQ(registers, run_in_software(prefix(kFourSteps, 48), kStart));
  registers = kStart;
  EXPECT_EQ(cal_2("four.Exp", placed[0], registers, -1), -1161);
  EXPECT_EQ(registers, kStart);
  EXPECT_EQ(cal_2("four.Exp", placed[0], registers, 4), 0);
  EXPECT_EQ(registers, run_in_software(kFourSteps, kStart));
}

TEST_F(RunExports, CalRunsOneCompiledBlockAsAPlainRun) {
  const std::vector<std::uint8_t> block = prefix(kStraight, 16);
  const auto placed = write_sets("one.Exp", {kEndsEarly, block}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  log_from_now("k");
  KeyRegisters r = kStart;
  EXPECT_EQ(Cal(file("one.Exp").c_str(), placed[1].offset, &r.a, &r.b, &r.c, &r.d), 0);
  EXPECT_EQ(r, run_in_software(block, kStart));
  // Command 0x03 even on a key that runs jumps, and no type query.
  EXPECT_EQ(commands_sent("k"), (std::vector<int>{0x04, 0x04, 0x03}));
}

TEST_F(RunExports, PlainBlocksFromCallersAndFiles) {
  const std::vector<std::uint8_t> block = prefix(kStraight, 16);
  KeyRegisters r = kStart;
  EXPECT_EQ(Calculate(block.data(), &r.a, &r.b, &r.c, &r.d), 0);
  EXPECT_EQ(r, run_in_software(block, kStart));

  write_sets("block.qqq", {block}, false);
  r = kStart;
  EXPECT_EQ(Calculate_2(file("block.qqq").c_str(), &r.a, &r.b, &r.c, &r.d), 0);
  EXPECT_EQ(r, run_in_software(block, kStart));
  r = kStart;
  EXPECT_EQ(CalculateEx(file("block.qqq").c_str(), &r.a, &r.b, &r.c, &r.d, "sim:k"), 0);
  EXPECT_EQ(r, run_in_software(block, kStart));

  // A file shorter than a block: the rest of the block is zeros.
  files_.write_file("short.qqq", as_text(prefix(block, 4)));
  std::vector<std::uint8_t> padded = prefix(block, 4);
  padded.resize(16, 0);
  r = kStart;
  EXPECT_EQ(CalculateEx(file("short.qqq").c_str(), &r.a, &r.b, &r.c, &r.d, "sim:k"), 0);
  EXPECT_EQ(r, run_in_software(padded, kStart));
}

TEST_F(RunExports, PlainSetsFromBuffersAndFilesFollowJumps) {
  KeyRegisters r = kStart;
  EXPECT_EQ(CalculateEx_2(kLoop.data(), &r.a, &r.b, &r.c, &r.d, "sim:k", std::int32_t(kLoop.size()), 0), 0);
  EXPECT_EQ(r, run_in_software(kLoop, kStart));

  const auto placed = write_sets("plain.bin", {kStraight, kLoop}, false, 5);
  r = kStart;
  EXPECT_EQ(CalculateEx_3(file("plain.bin").c_str(), placed[1].offset, placed[1].length, &r.a, &r.b,
                          &r.c, &r.d, "sim:k", 2000),
            0);
  EXPECT_EQ(r, run_in_software(kLoop, kStart));
}

TEST_F(RunExports, AGenerousLengthRunsASetThatEndsBeforeTheFileDoes) {
  // Bytes past the end of the file read as zeros, as they do for Cal and CalculateEx, and
  // Cal_2 answers as CalculateEx_3 does however generous the length.
  write_sets("sets.Exp", {kEndsEarly}, true);
  write_sets("plain.bin", {kEndsEarly}, false);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  for (std::int32_t length : {40, 1024, 0x7FFFFFF0}) {
    KeyRegisters r = kStart;
    EXPECT_EQ(cal_2("sets.Exp", {0, length}, r), 0) << length;
    EXPECT_EQ(r, run_in_software(kEndsEarly, kStart)) << length;
    r = kStart;
    EXPECT_EQ(CalculateEx_3(file("plain.bin").c_str(), 0, length, &r.a, &r.b, &r.c, &r.d, "sim:k", 0), 0)
        << length;
    EXPECT_EQ(r, run_in_software(kEndsEarly, kStart)) << length;
  }
  // A plain set that does not end runs into a block of zeros, which changes nothing.
  write_sets("straight.bin", {kStraight}, false);
  KeyRegisters r = kStart;
  EXPECT_EQ(CalculateEx_3(file("straight.bin").c_str(), 16, 32, &r.a, &r.b, &r.c, &r.d, "sim:k", 0), 0);
  EXPECT_EQ(r, run_in_software({kStraight.begin() + 16, kStraight.end()}, kStart));
}

TEST_F(RunExports, AKeyOfAnotherTypeRunsEveryBlockPlain) {
  keys_.add_user_key("p", 0x5678, keysim::kUserKeyVersion, keysim::kClockKeyType);
  log_from_now("p");
  KeyRegisters r = kStart;
  EXPECT_EQ(CalculateEx_2(kStraight.data(), &r.a, &r.b, &r.c, &r.d, "sim:p", 32, 0), 0);
  EXPECT_EQ(r, run_in_software(kStraight, kStart));
  EXPECT_EQ(commands_sent("p"), (std::vector<int>{0x02, 0x03, 0x03}));
}

TEST_F(RunExports, AFailingPieceLeavesTheRegisters) {
  const auto placed = write_sets("sets.Exp", {kStraight}, true);
  ASSERT_EQ(e_Ini("sim:k"), 0);
  keys_.set_faults("k", {.force_status = 1});
  log_from_now("k");
  KeyRegisters r = kStart;
  EXPECT_EQ(cal_2("sets.Exp", placed[0], r), -95);
  EXPECT_EQ(r, kStart);
  EXPECT_EQ(commands_sent("k"), (std::vector<int>{0x04, 0x04, 0x04}));  // three tries, then stop
  EXPECT_EQ(cal_2("sets.Exp", placed[0], r, 0, "sim:none"), -92);
  EXPECT_EQ(r, kStart);
}

TEST_F(RunExports, FileFailures) {
  write_sets("sets.Exp", {kStraight}, true);
  const std::string missing = file("missing.Exp");
  KeyRegisters r = kStart;
  EXPECT_EQ(Cal(missing.c_str(), 0, &r.a, &r.b, &r.c, &r.d), -201);
  EXPECT_EQ(cal_2("missing.Exp", {0, 32}, r), -201);
  EXPECT_EQ(Calculate_2(missing.c_str(), &r.a, &r.b, &r.c, &r.d), -201);
  EXPECT_EQ(CalculateEx(missing.c_str(), &r.a, &r.b, &r.c, &r.d, "sim:k"), -201);
  EXPECT_EQ(CalculateEx_3(missing.c_str(), 0, 32, &r.a, &r.b, &r.c, &r.d, "sim:k", 0), -201);
  EXPECT_EQ(CalculateEx_3(files_.path().c_str(), 0, 32, &r.a, &r.b, &r.c, &r.d, "sim:k", 0), -201);
  // Offsets before the file's start.
  EXPECT_EQ(cal_2("sets.Exp", {-8, 16}, r), -204);
  EXPECT_EQ(Cal(file("sets.Exp").c_str(), -1, &r.a, &r.b, &r.c, &r.d), -204);
  EXPECT_EQ(r, kStart);
}

TEST_F(RunExports, MissingPointersAreRefused) {
  const std::vector<std::uint8_t> block = prefix(kStraight, 16);
  const char* name = "x.Exp";
  std::uint8_t a = 1, b = 2, c = 3, d = 4;
  EXPECT_EQ(Cal(name, 0, nullptr, &b, &c, &d), -92);
  EXPECT_EQ(Cal_2(name, 0, 16, &a, nullptr, &c, &d, "", 0), -92);
  EXPECT_EQ(Calculate(block.data(), &a, &b, nullptr, &d), -92);
  EXPECT_EQ(Calculate(nullptr, &a, &b, &c, &d), -92);
  EXPECT_EQ(Calculate_2(name, &a, &b, &c, nullptr), -92);
  EXPECT_EQ(CalculateEx(name, nullptr, &b, &c, &d, ""), -92);
  EXPECT_EQ(CalculateEx_2(block.data(), &a, &b, &c, nullptr, "", 16, 0), -92);
  EXPECT_EQ(CalculateEx_2(nullptr, &a, &b, &c, &d, "", 16, 0), -92);
  EXPECT_EQ(CalculateEx_3(name, 0, 16, nullptr, &b, &c, &d, "", 0), -92);
  EXPECT_EQ(Cal(nullptr, 0, &a, &b, &c, &d), -201);
  EXPECT_EQ(Cal_2(nullptr, 0, 16, &a, &b, &c, &d, "", 0), -201);
  EXPECT_EQ(Calculate_2(nullptr, &a, &b, &c, &d), -201);
  EXPECT_EQ(CalculateEx_3(nullptr, 0, 16, &a, &b, &c, &d, "", 0), -201);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 2, 3, 4}));
  // Nothing to read from an absent buffer when there are no blocks; a null KeyPath is the
  // first key.
  EXPECT_EQ(CalculateEx_2(nullptr, &a, &b, &c, &d, nullptr, 0, 0), 0);
  SetAuth(nullptr, nullptr);
}

// A file named relative to the program lies in the program's folder; "\" separates folders.
TEST_F(RunExports, RelativeNamesLieInTheProgramFolder) {
  const std::string folder_name = "runs_test_" + std::to_string(::getpid());
  const std::string folder = platform::program_folder() + folder_name;
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/loop.Exp";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  const auto enciphered = encipher_with_master_key(kCode1, kCode2, kLoop);
  std::fwrite(enciphered.data(), 1, enciphered.size(), out);
  std::fclose(out);

  ASSERT_EQ(e_Ini("sim:k"), 0);
  KeyRegisters r = kStart;
  const std::string name = folder_name + "\\loop.Exp";
  const int rc = Cal_2(name.c_str(), 0, std::int32_t(kLoop.size()), &r.a, &r.b, &r.c, &r.d, "sim:k", 0);
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(r, run_in_software(kLoop, kStart));
}

}  // namespace
