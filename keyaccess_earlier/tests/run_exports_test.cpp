// Runs through NT_KEYDRV3: the shared runners reach the key through its entries, the decode
// key comes from the data area, and compiled sets give the registers that the key-access
// library and the software run give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drv3_keys.h"
#include "masterkey/compiler/instruction_compiler.h"
#include "nt_keydrv3/sim_device.h"
#include "platform/codepage.h"
#include "qorv_ex3.h"
#include "testsupport/block_builder.h"
#include "testsupport/loaded_library.h"
#include "testsupport/scratch_dir.h"

namespace qorv_ex3_test {
namespace {

using namespace testsupport::blocks;
using keyaccess::KeyRegisters;
namespace sim = nt_keydrv3::sim;

// The two halves of the custom key that write_compiled enciphers under by default; SetUp passes
// the same values as text.
constexpr std::uint32_t kCode1 = 0x1A2B3C4D;
constexpr std::uint32_t kCode2 = 0x5E6F7081;

// A loop whose body spans blocks 1 and 2, a conditional exit to block 3 and a jump over
// block 4 to block 5.
const std::vector<std::uint8_t> kLoop = set_of({
    {load(A, 0), load(B, 3), load(C, 1)},
    {add(A, A, 7), rotate_left(C, C), xor_reg(D, D, A)},
    {sub(B, B, 1), jump_if_equal(B, 0, 7), go_to(-10)},
    {go_to(16)},
    {load(A, 0xEE), load(D, 0xEE), end()},
    {add(D, D, 1), end()},
});
// Two 16-byte blocks. From kStart the first gives a = 10 and b = 12, the second c = 7 ^ 12 = 11,
// and d stays 6.
const std::vector<std::uint8_t> kTwoBlocks = set_of({{add(A, A, 1), add(B, A, 2)}, {xor_reg(C, C, B)}});
const KeyRegisters kStart{9, 8, 7, 6};

// Gives each test its own simulated key "k" and scratch folder. The decode key is not part of the
// fixture but is held by the library, so SetUp sets it again after a test whose e_Ini replaced it.
class Ex3Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    path = keys.add("k");
    // Must match kCode1 and kCode2, otherwise Cal_2 would decipher the files of write_compiled
    // into other instructions.
    SetAuth("1a2b3c4d", "5e6f7081");
  }
  // Sets back to back in one file, each enciphered under the custom key.
  std::vector<std::int32_t> write_compiled(const std::string& name, const std::vector<std::vector<std::uint8_t>>& sets,
                                           std::uint32_t code1 = kCode1, std::uint32_t code2 = kCode2) {
    std::string content;
    std::vector<std::int32_t> offsets;
    for (const auto& set : sets) {
      // The offset is taken before the set is appended: with the 96 bytes of kLoop first,
      // kTwoBlocks begins at 96.
      offsets.push_back(std::int32_t(content.size()));
      content += as_text(encipher_with_master_key(code1, code2, set));
    }
    files.write_file(name, content);
    return offsets;
  }
  // r carries the starting registers in and the results out, so a test that runs again must first
  // reset it to kStart.
  int cal_2(const std::string& name, std::int32_t offset, std::int32_t length, KeyRegisters& r,
            const std::string& key_path, std::int32_t max_blocks = 0) {
    return Cal_2(files.file(name).c_str(), offset, length, &r.a, &r.b, &r.c, &r.d, key_path.c_str(), max_blocks);
  }

  Drv3Keys keys;
  std::string path;
  testsupport::ScratchDir files;
};

TEST_F(Ex3Runs, CompiledSetsRunThroughTheEntries) {
  const auto at = write_compiled("sets.Exp", {kLoop, kTwoBlocks});
  keys.clear_log("k");
  KeyRegisters r = kStart;
  ASSERT_EQ(cal_2("sets.Exp", at[1], 32, r, path), 0);
  EXPECT_EQ(r, run_in_software(kTwoBlocks, kStart));
  // The 32 bytes are deciphered as four 8-byte pieces before anything runs. The key is then asked
  // for its identity once, and each of the two blocks takes one NT_CalculateEx.
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"NT_E_Dec", "NT_E_Dec", "NT_E_Dec", "NT_E_Dec", "NT_GetIDEx",
                                                     "NT_CalculateEx 0", "NT_CalculateEx 0"}));
  r = kStart;
  ASSERT_EQ(cal_2("sets.Exp", at[0], std::int32_t(kLoop.size()), r, path, 2000), 0);
  EXPECT_EQ(r, run_in_software(kLoop, kStart));
}

TEST_F(Ex3Runs, NamesInGbkFindTheirFiles) {
  std::filesystem::create_directory(files.file("加密工程"));
  const auto at = write_compiled("加密工程/工程.Exp", {kTwoBlocks});
  // The folder and file were created under their UTF-8 names, while the export receives GBK bytes
  // and has to convert them to find the file.
  const std::string gbk_name = platform::utf8_to_gbk(files.file("加密工程/工程.Exp"));
  KeyRegisters r = kStart;
  ASSERT_EQ(Cal_2(gbk_name.c_str(), at[0], 32, &r.a, &r.b, &r.c, &r.d, path.c_str(), 0), 0);
  EXPECT_EQ(r, run_in_software(kTwoBlocks, kStart));
}

TEST_F(Ex3Runs, KeysOfOtherTypesRunPlainBlocks) {
  const std::string clock = keys.add("clock", 2, keysim::kUserKeyVersion, keysim::kClockKeyType);
  const auto at = write_compiled("two.Exp", {kTwoBlocks});
  KeyRegisters r = kStart;
  ASSERT_EQ(cal_2("two.Exp", at[0], 32, r, clock), 0);
  EXPECT_EQ(r, run_in_software(kTwoBlocks, kStart));
  // Deciphering comes first in the log, so the last entry is the one that shows how the block ran:
  // NT_Calculate here, where key "k" gets NT_CalculateEx.
  EXPECT_EQ(keys.log("clock").back(), "NT_Calculate");
}

TEST_F(Ex3Runs, EIniTakesTheDecodeKeyFromTheDataArea) {
  // Data offsets 0-7 holding 01..08 give the decode key 04 03 02 01 08 07 06 05.
  keys.put_data("k", 0, {1, 2, 3, 4, 5, 6, 7, 8});
  // Each code is stored least significant byte first, so bytes 1, 2, 3, 4 are the code 0x04030201.
  // The file is enciphered under these codes and not those of SetUp, so it runs correctly only if
  // e_Ini replaced the decode key.
  const auto at = write_compiled("set.Exp", {kTwoBlocks}, 0x04030201, 0x08070605);
  keys.clear_log("k");
  ASSERT_EQ(e_Ini(kFactory1, kFactory2, path.c_str()), 0);
  // Data offset 0 lies at key address 25, and both codes come in a single read of eight bytes.
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Read 25 8"}));
  KeyRegisters r = kStart;
  ASSERT_EQ(cal_2("set.Exp", at[0], 32, r, path), 0);
  EXPECT_EQ(r, run_in_software(kTwoBlocks, kStart));
}

TEST_F(Ex3Runs, AFailedEIniLeavesTheDecodeKeyAsItWas) {
  keys.put_data("k", 0, {1, 2, 3, 4, 5, 6, 7, 8});
  // Enciphered under the codes of SetUp, while the data area holds different ones. Had either
  // failing e_Ini taken over the data area's codes, the run below would end with other registers.
  const auto at = write_compiled("set.Exp", {kTwoBlocks});
  EXPECT_EQ(e_Ini("1", "2", path.c_str()), sim::kWrongPassword);
  EXPECT_EQ(e_Ini(kFactory1, kFactory2, "drv3:none"), sim::kNoKey);
  KeyRegisters r = kStart;
  ASSERT_EQ(cal_2("set.Exp", at[0], 32, r, path), 0);
  EXPECT_EQ(r, run_in_software(kTwoBlocks, kStart));
}

TEST_F(Ex3Runs, DeviceCodesPassThroughAfterTheirTries) {
  const auto at = write_compiled("set.Exp", {kTwoBlocks});
  // Two failing calls are tried again within the piece's hold.
  keys.set_faults("k", {.fail_next = 2});
  KeyRegisters r = kStart;
  EXPECT_EQ(Cal(files.file("set.Exp").c_str(), at[0], &r.a, &r.b, &r.c, &r.d), 0);
  // Cal takes no length and runs one 16-byte block, so the expected registers come from the first
  // half of kTwoBlocks: a = 10, b = 12, and c still 7.
  EXPECT_EQ(r, run_in_software(std::vector<std::uint8_t>(kTwoBlocks.begin(), kTwoBlocks.begin() + 16), kStart));
  keys.set_faults("k", {.force_status = 9});
  r = kStart;
  EXPECT_EQ(Cal(files.file("set.Exp").c_str(), at[0], &r.a, &r.b, &r.c, &r.d), sim::kRefused);
  // A refused run leaves the caller's registers untouched.
  EXPECT_EQ(r, kStart);
  // Calculate issues its run once.
  keys.set_faults("k", {.fail_next = 1});
  // A single failure is enough to reach the caller here, whereas Cal above got past two.
  EXPECT_EQ(Calculate(kTwoBlocks.data(), &r.a, &r.b, &r.c, &r.d), sim::kSendFailed);
}

TEST_F(Ex3Runs, PlainBlocksFromBuffersAndFiles) {
  KeyRegisters r = kStart;
  // The buffer holds plain instructions, so no decode key is involved. A block limit of 0 does not
  // stop the loop.
  ASSERT_EQ(CalculateEx_2(kLoop.data(), &r.a, &r.b, &r.c, &r.d, path.c_str(), std::int32_t(kLoop.size()), 0), 0);
  EXPECT_EQ(r, run_in_software(kLoop, kStart));

  files.write_file("plain.bin", "xx" + as_text(kLoop));
  r = kStart;
  // Offset 2 skips the "xx" in front of the set. The loop needs nine blocks: block 0, blocks 1 and
  // 2 three times, then 3 and 5. A limit of 3 therefore ends it with -1161.
  ASSERT_EQ(CalculateEx_3(files.file("plain.bin").c_str(), 2, std::int32_t(kLoop.size()), &r.a, &r.b, &r.c, &r.d,
                          path.c_str(), 3),
            -1161);
  r = kStart;
  files.write_file("one.qqq", as_text(kTwoBlocks));
  ASSERT_EQ(Calculate_2(files.file("one.qqq").c_str(), &r.a, &r.b, &r.c, &r.d), 0);
  // The file holds two blocks, but Calculate_2 runs only the first.
  EXPECT_EQ(r, run_in_software(std::vector<std::uint8_t>(kTwoBlocks.begin(), kTwoBlocks.begin() + 16), kStart));
  EXPECT_EQ(CalculateEx(files.file("missing").c_str(), &r.a, &r.b, &r.c, &r.d, path.c_str()), -201);
  EXPECT_EQ(CalculateEx_3(files.file("missing").c_str(), 0, 16, &r.a, &r.b, &r.c, &r.d, path.c_str(), 0), -201);
  // A null register pointer is answered with a code of its own, -47.
  EXPECT_EQ(Calculate(kLoop.data(), nullptr, &r.b, &r.c, &r.d), -47);
}

// Sets compiled from instruction-set text, enciphered by a master key and run by both key
// libraries: qorv_Ex3 through NT_KEYDRV3, qorv_Ex_new through its HID key.
class Ex3CompiledSets : public Ex3Runs {
 protected:
  // Compiles text into a set of exactly size bytes and hands back the compiler's own register
  // values in simulated. Failures are reported with EXPECT, since ASSERT cannot be used in a
  // function that returns a value.
  std::vector<std::uint8_t> compile(const std::string& text, std::size_t size,
                                    masterkey::compiler::SimulatedRegisters& simulated) {
    masterkey::compiler::InstructionCompiler compiler;
    std::vector<std::uint8_t> set(size);
    const auto result = compiler.compile_into(text, set);
    EXPECT_EQ(result.code, masterkey::compiler::kOk) << text;
    simulated = compiler.registers();
    return set;
  }
  // Cal_2 of qorv_Ex_new on a simulated user key provisioned for the same custom key.
  KeyRegisters run_in_qorv_ex_new(const std::string& file, std::int32_t length, KeyRegisters r) {
    testsupport::SimKeys user_keys;
    user_keys.add_user_key("u", 7);
    user_keys.provision("u", kCode1, kCode2);
    // Loaded at run time because both libraries export functions of the same names; the symbols
    // are looked up in this one explicitly.
    const testsupport::LoadedLibrary library(QORV_EX_NEW_LIBRARY);
    // This library's e_Ini takes only a key path, so its type is spelled out; Cal_2 has the same
    // signature in both.
    const auto e_ini = library.symbol<int (*)(const char*)>("e_Ini");
    const auto cal_2 = library.symbol<decltype(&::Cal_2)>("Cal_2");
    EXPECT_EQ(e_ini("sim:u"), 0);
    EXPECT_EQ(cal_2(file.c_str(), 0, length, &r.a, &r.b, &r.c, &r.d, "sim:u", 2000), 0);
    return r;
  }
};

// Runs each set from zeroed registers in three ways and expects one result. The first ends with a
// = 13, b = 8, c = 13, d = 12. In the third, d = 300 wraps to 44 in its 8-bit register, c = 44 &
// 15 = 12, and a stays 0 because end comes before a=9.
TEST_F(Ex3CompiledSets, GiveTheSameRegistersInEitherLibrary) {
  const struct {
    const char* text;
    std::size_t size;
  } sets[] = {
      {"a=5,b=a+3,c=b^a,d=c-1,a=a|b,b=b&c", 16},
      {"a=1,b=2,c=3,d=4,a=a+b,b=b+c,c=c+d,d=d+a,a=a^d,b=b-1", 32},
      {"d=200,d=d+100,c=d&15,end,a=9", 32},
  };
  for (const auto& s : sets) {
    masterkey::compiler::SimulatedRegisters simulated{};
    const std::vector<std::uint8_t> set = compile(s.text, s.size, simulated);
    // Each round replaces set.Exp, so the set under test is at offset 0.
    write_compiled("set.Exp", {set});
    const std::int32_t length = std::int32_t(set.size());
    KeyRegisters r{};
    ASSERT_EQ(cal_2("set.Exp", 0, length, r, path, 2000), 0) << s.text;
    EXPECT_EQ(r, run_in_software(set, {})) << s.text;
    EXPECT_EQ(r, run_in_qorv_ex_new(files.file("set.Exp"), length, {})) << s.text;
    // The compiler's own register values are compared only for texts without end, which leaves out
    // the third set.
    if (std::string(s.text).find("end") == std::string::npos) {
      EXPECT_EQ(r, (KeyRegisters{simulated[0], simulated[1], simulated[2], simulated[3]})) << s.text;
    }
  }
}

}  // namespace
}  // namespace qorv_ex3_test
