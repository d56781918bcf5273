/*
 * Checks the two file writers against the fakes, inside a scratch folder. A 9q file holds just the
 * enciphered instruction block. A 9t file starts with such a block and continues with the text
 * transformed byte by byte. The failure tests also look at the folder and the binding counter,
 * which fixes the order of the steps: argument checks, compiling, master key, then the file.
 */
#include "key_file_writers.h"

#include <filesystem>

#include "member_fixture.h"
#include "testsupport/scratch_dir.h"

namespace belmar_2 {
namespace {

class KeyFileWritersTest : public testing_support::MemberFixture {
 protected:
  // The 16-byte head made from `text` under the keys "11223344" and "aabbccdd".
  std::vector<std::uint8_t> head_of(const std::vector<std::uint8_t>& codes) {
    std::vector<std::uint8_t> block = codes;
    // The block must have its full size before padding, because pad fills up to the end of the
    // span it is given. It does not touch the registers, so building an expected head cannot
    // disturb a later write.
    block.resize(16);
    compiler.pad(block, codes.size());
    return enciphered(block, 0x11223344, 0xAABBCCDD);
  }
  std::string bytes_of(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }
  bool exists(const std::string& name) { return std::filesystem::exists(dir.file(name)); }

  std::int16_t write_9t(const std::string& text, const std::string& e_express,
                        const std::string& name = "set") {
    // The block text and both keys are fixed to match head_of, so the head of such a file is that
    // of the codes 0x01, 1.
    return writers.write_9t(text, e_express, "a=1", dir.file(name), "11223344", "aabbccdd");
  }

  testsupport::ScratchDir dir;
  KeyFileWriters writers{state, services};
};

TEST_F(KeyFileWritersTest, NineQHoldsTheEncipheredBlockAndIsReplaced) {
  ASSERT_EQ(writers.write_9q("a=1,b=2", dir.file("set1"), "11223344", "aabbccdd"), 0);
  EXPECT_EQ(dir.read_file("set1.9q"), bytes_of(head_of({0x01, 1, 0x41, 2})));
  EXPECT_EQ(master_key.holds, 2);
  EXPECT_EQ(master_key.live_links, 0);

  ASSERT_EQ(writers.write_9q("c=3", dir.file("set1"), "11223344", "aabbccdd"), 0);
  // The second write leaves 16 bytes made from c=3 alone: the older content is replaced, not
  // appended to.
  EXPECT_EQ(dir.read_file("set1.9q"), bytes_of(head_of({0x81, 3})));
}

TEST_F(KeyFileWritersTest, BackslashesSeparateFolders) {
  std::filesystem::create_directory(dir.file("keys"));
  ASSERT_EQ(writers.write_9q("a=1", dir.path() + "\\keys\\set1", "1", "2"), 0);
  EXPECT_TRUE(exists("keys/set1.9q"));
}

TEST_F(KeyFileWritersTest, EmptyArgumentsCreateNothing) {
  const std::string file = dir.file("set");
  EXPECT_EQ(writers.write_9q("", file, "1", "2"), -46);
  EXPECT_EQ(writers.write_9q("a=1", "", "1", "2"), -46);
  EXPECT_EQ(writers.write_9q("a=1", file, "", "2"), -46);
  EXPECT_EQ(writers.write_9q("a=1", file, "1", ""), -46);
  const std::string args[6] = {"ab", "a=a+1", "a=1", file, "1", "2"};
  // Each round empties one of six otherwise valid arguments, so a -46 can only come from that one.
  for (int empty = 0; empty < 6; ++empty) {
    std::string a[6];
    std::copy(std::begin(args), std::end(args), a);
    a[empty].clear();
    EXPECT_EQ(writers.write_9t(a[0], a[1], a[2], a[3], a[4], a[5]), -46) << empty;
  }
  EXPECT_EQ(master_key.binds, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(KeyFileWritersTest, ArgumentsLongerThanTheirBuffersAreRefused) {
  const std::string file = dir.file("set");
  // If these blanks reached the fake compiler they would give -103, so -979 shows that the length
  // is checked first.
  const std::string long_text(256, ' ');
  EXPECT_EQ(writers.write_9q(long_text, file, "1", "2"), -979);
  // Fills the name up to 253 characters, which makes 256 with the three of ".9q". The scratch path
  // itself must be shorter than 253 or the subtraction wraps.
  EXPECT_EQ(writers.write_9q("a=1", file + std::string(253 - file.size(), 'x'), "1", "2"), -979);
  EXPECT_EQ(writers.write_9q("a=1", file, std::string(20, '1'), "2"), -979);
  EXPECT_EQ(writers.write_9t(long_text, "a=a+1", "a=1", file, "1", "2"), -979);
  EXPECT_EQ(writers.write_9t("ab", long_text, "a=1", file, "1", "2"), -979);
  EXPECT_EQ(writers.write_9t("ab", "a=a+1", "a=1", file, "1", std::string(20, '1')), -979);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(KeyFileWritersTest, CompilerAndMasterKeyFailuresComeBeforeTheFile) {
  const std::string file = dir.file("set");
  EXPECT_EQ(writers.write_9q("a=1,b=x", file, "1", "2"), -11);
  EXPECT_EQ(writers.write_9q("a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1", file, "1", "2"), -20);
  EXPECT_EQ(master_key.binds, 0);
  // The first half is still enciphered and the second fails, so a half-finished block must not
  // reach the disk either.
  master_key.config.fail_from_half = 1;
  EXPECT_EQ(writers.write_9q("a=1", file, "1", "2"), -95);
  EXPECT_EQ(writers.write_9t("ab", "a=a+1", "a=1", file, "1", "2"), -95);
  EXPECT_EQ(master_key.live_links, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(KeyFileWritersTest, MissingFolderAfterTheMasterKey) {
  EXPECT_EQ(writers.write_9q("a=1", dir.file("no/set"), "1", "2"), -201);
  EXPECT_EQ(writers.write_9t("ab", "a=a+1", "a=1", dir.file("no/set"), "1", "2"), -201);
  // One binding per call: the missing folder is noticed only after the block has been enciphered.
  EXPECT_EQ(master_key.binds, 2);
}

TEST_F(KeyFileWritersTest, NineTTailIsTheTextAndItsZeroTransformed) {
  ASSERT_EQ(write_9t("AB", "a=a+1"), 0);
  const std::string content = dir.read_file("set.9t");
  // 16 bytes of head, two of text and the terminating zero. Register a takes each byte in turn, so
  // 0x41, 0x42, 0 become 0x42, 0x43, 1.
  ASSERT_EQ(content.size(), 19u);
  EXPECT_EQ(content.substr(0, 16), bytes_of(head_of({0x01, 1})));
  EXPECT_EQ(content.substr(16), std::string("\x42\x43\x01", 3));
}

TEST_F(KeyFileWritersTest, RegistersBToDStartAtZeroAndCarryOver) {
  // Leftover values that must not leak into the transform. If b began at 9, the first output byte
  // would be 0x0A.
  compiler.registers = {9, 9, 9, 9};
  ASSERT_EQ(write_9t(std::string("\x01\x02\x03", 3), "b=b+a,a=b"), 0);
  // b sums the bytes 1, 2, 3 and the final 0, giving 1, 3, 6, 6. It has to keep its value from one
  // byte to the next.
  EXPECT_EQ(dir.read_file("set.9t").substr(16), std::string("\x01\x03\x06\x06", 4));
}

TEST_F(KeyFileWritersTest, FailingTransformLeavesNoClearText) {
  EXPECT_EQ(write_9t("secret", "a=a+x"), -11);
  EXPECT_FALSE(exists("set.9t"));
  // Nine valid statements: the limit of eight holds for the transform as well as for the block.
  EXPECT_EQ(write_9t("secret", "a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1"), -20);
  EXPECT_FALSE(exists("set.9t"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(KeyFileWritersTest, AFailedCallLeavesTheOlderFileAsItWas) {
  ASSERT_EQ(write_9t("old", "a=a+1"), 0);
  const std::string older = dir.read_file("set.9t");
  // Same target name as the first call, so a writer that opened the target before transforming
  // would destroy the older content.
  EXPECT_EQ(write_9t("secret", "a=a+x"), -11);
  EXPECT_EQ(dir.read_file("set.9t"), older);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no part of the new file beside it
}

TEST_F(KeyFileWritersTest, NamesThatCannotTakeAFileAreNotCreated) {
  // A name that is a folder, and a path through a file: neither can be a file, whatever
  // rights the caller has.
  std::filesystem::create_directory(dir.file("taken.9q"));
  std::filesystem::create_directory(dir.file("taken.9t"));
  // An ordinary file used as a folder in "plain/set" below. Its content is read again at the end
  // to show that the attempts left it alone.
  dir.write_file("plain", "kept");
  for (const std::string name : {"taken", "plain/set"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(writers.write_9q("a=1", dir.file(name), "1", "2"), -201);
    EXPECT_EQ(write_9t("text", "a=a+1", name), -201);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.9q")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.9t")));
  EXPECT_EQ(dir.read_file("plain"), "kept");
}

}  // namespace
}  // namespace belmar_2
