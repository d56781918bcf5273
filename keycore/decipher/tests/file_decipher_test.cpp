// File to file: sizes, refusals that leave the input alone, and partial outputs.
#include "keycore/file_decipher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "keycore/result_codes.h"
#include "fake_decipherer.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess {
namespace {

namespace fs = std::filesystem;

const CipherKey kKey = {9, 8, 7, 6, 5, 4, 3, 2};

// The letters repeat every 26 bytes, out of step with the 8-byte pieces, so no two pieces of these
// small files are alike.
std::string bytes_of(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char('a' + i % 26);
  return s;
}

std::string transformed(const std::string& s) {
  auto v = FakeDecipherer::transform(kKey, std::vector<std::uint8_t>(s.begin(), s.end()));
  return std::string(v.begin(), v.end());
}

// Each test gets a new fixture, so its scratch folder and its recorded pieces start empty.
class FileDecipher : public ::testing::Test {
 protected:
  int run(const std::string& in, const std::string& out) {
    return decipher_file(decipherer_, kKey, dir_.file(in), dir_.file(out), OutputPolicy{});
  }
  testsupport::ScratchDir dir_;
  FakeDecipherer decipherer_;
};

TEST_F(FileDecipher, WholePiecesOnly) {
  // 0 and 7 bytes hold no whole piece, yet the run succeeds and makes an empty output.
  for (std::size_t size : {0u, 7u, 8u, 20u, 24u}) {
    dir_.write_file("in", bytes_of(size));
    ASSERT_EQ(run("in", "out"), 0) << size;
    EXPECT_EQ(dir_.read_file("out"), transformed(bytes_of(size / 8 * 8))) << size;
  }
}

TEST_F(FileDecipher, MissingInputCreatesNoOutput) {
  EXPECT_EQ(run("missing", "out"), kFileNotOpened);
  EXPECT_FALSE(fs::exists(dir_.file("out")));
  // A folder in the input's place gives the same code as a missing file.
  fs::create_directory(dir_.file("folder"));
  EXPECT_EQ(run("folder", "out"), kFileNotOpened);
}

TEST_F(FileDecipher, OutputThatCannotBeCreatedLeavesTheInput) {
  dir_.write_file("in", bytes_of(16));
  EXPECT_EQ(run("in", "no-such-folder/out"), kOutputNotCreated);
  fs::create_directory(dir_.file("folder"));
  EXPECT_EQ(run("in", "folder"), kOutputNotCreated);
  // Both refusals must come without a byte of the input changed and, as the next check shows,
  // without a piece deciphered.
  EXPECT_EQ(dir_.read_file("in"), bytes_of(16));
  EXPECT_TRUE(decipherer_.pieces.empty());
}

TEST_F(FileDecipher, OutputNamingTheInputIsRefused) {
  dir_.write_file("in", bytes_of(16));
  // Neither link shares the input's name, so comparing paths would not find them out; only the
  // identity of the file does.
  fs::create_hard_link(dir_.file("in"), dir_.file("hard"));
  fs::create_symlink(dir_.file("in"), dir_.file("soft"));
  for (const char* output : {"in", "hard", "soft"}) {
    EXPECT_EQ(run("in", output), kOutputNotCreated) << output;
    // An output opened for writing before the comparison would already have emptied the input.
    EXPECT_EQ(dir_.read_file("in"), bytes_of(16)) << output;
  }
  EXPECT_TRUE(decipherer_.pieces.empty());
}

TEST_F(FileDecipher, ReplacesAReadOnlyOutput) {
  dir_.write_file("in", bytes_of(8));
  // The old content is longer than the 8 new bytes, so a file that was overwritten but not cut
  // would show a leftover end.
  dir_.write_file("out", "old content, longer than the new");
  fs::permissions(dir_.file("out"), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(run("in", "out"), 0);
  EXPECT_EQ(dir_.read_file("out"), transformed(bytes_of(8)));
  // The output must be writable by its owner afterwards, so the old read-only mode is not carried
  // over.
  EXPECT_TRUE((fs::status(dir_.file("out")).permissions() & fs::perms::owner_write) != fs::perms::none);
}

TEST_F(FileDecipher, KeepingAttributesLeavesAReadOnlyOutputAlone) {
  dir_.write_file("in", bytes_of(8));
  dir_.write_file("out", "old");
  fs::permissions(dir_.file("out"), fs::perms::owner_read | fs::perms::group_read);
  // With clear_attributes off, the read-only mode stands and creation fails before the first piece
  // is deciphered.
  EXPECT_EQ(decipher_file(decipherer_, kKey, dir_.file("in"), dir_.file("out"), OutputPolicy{.clear_attributes = false}),
            kOutputNotCreated);
  EXPECT_EQ(dir_.read_file("out"), "old");
  EXPECT_TRUE(decipherer_.pieces.empty());
  // A writable output is replaced as usual.
  EXPECT_EQ(decipher_file(decipherer_, kKey, dir_.file("in"), dir_.file("new"), OutputPolicy{.clear_attributes = false}),
            0);
}

TEST_F(FileDecipher, FailureKeepsTheOutputWrittenSoFar) {
  dir_.write_file("in", bytes_of(32));
  // The input has four pieces; the third fails, so the output keeps two, which is 16 bytes.
  decipherer_.fail_call = 3;
  EXPECT_EQ(run("in", "out"), FakeDecipherer::kFailure);
  EXPECT_EQ(dir_.read_file("out"), transformed(bytes_of(16)));
}

TEST_F(FileDecipher, InputsOver4GiBAreRefusedBeforeTheOutputIsMade) {
  const std::string in = dir_.file("huge");
  const int fd = ::open(in.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Eight bytes over 4 GiB: cut to 32 bits, the size would read as 8 and pass for a single piece.
  const bool sized = ::ftruncate(fd, off_t(0x100000000LL) + 8) == 0;  // sparse: no space used
  ::close(fd);
  // Without the large file there is nothing to check, so the test is skipped rather than failed.
  if (!sized) GTEST_SKIP() << "the scratch file system cannot hold a sparse 4 GiB file";
  EXPECT_EQ(run("huge", "out"), kPieceReadFailed);
  EXPECT_FALSE(fs::exists(dir_.file("out")));
  EXPECT_TRUE(decipherer_.pieces.empty());
}

}  // namespace
}  // namespace keyaccess
