// Files that runs read: what opens, reads at an offset, and zeros where the file ends.
#include "keycore/runs/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "keycore/result_codes.h"
#include "open_files.h"
#include "platform/paths.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess::runs {
namespace {

class InputFileTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir_;
};

TEST_F(InputFileTest, ReadsAtAnOffsetWithZerosPastTheEnd) {
  dir_.write_file("f", "abcdef");
  InputFile file = InputFile::open(dir_.file("f"));
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(file.size(), 6);
  // Filled with 0xEE so that a zero in the result proves read_at wrote it.
  std::vector<std::uint8_t> out(8, 0xEE);
  // Four bytes remain after offset 2 and eight are asked for: a short read is a success, with the
  // rest zeroed.
  EXPECT_EQ(file.read_at(2, out.data(), out.size()), 0);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{'c', 'd', 'e', 'f', 0, 0, 0, 0}));
  out.assign(4, 0xEE);
  // A start wholly past the end is a success as well, unlike a negative offset.
  EXPECT_EQ(file.read_at(100, out.data(), out.size()), 0);
  EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0));
}

TEST_F(InputFileTest, NegativeOffsetsAndClosedFilesFailWithZeros) {
  dir_.write_file("f", "abcdef");
  InputFile file = InputFile::open(dir_.file("f"));
  std::vector<std::uint8_t> out(4, 0xEE);
  EXPECT_EQ(file.read_at(-1, out.data(), out.size()), kFileReadFailed);
  // A failed read clears the buffer too; run_plain_file_block relies on this when it ignores the
  // result.
  EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0));
  file.close();
  // Filled again, as the zeros of the first failure would hide a buffer left untouched.
  out.assign(4, 0xEE);
  EXPECT_EQ(file.read_at(0, out.data(), out.size()), kFileReadFailed);
  EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0));
}

TEST_F(InputFileTest, OnlyRegularFilesOpen) {
  EXPECT_FALSE(InputFile::open(dir_.file("missing")).is_open());
  EXPECT_FALSE(InputFile::open(dir_.path()).is_open());
  // Opening a fifo for reading normally blocks until a writer comes, so a plain blocking open
  // would hang the test here.
  ASSERT_EQ(mkfifo(dir_.file("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(InputFile::open(dir_.file("fifo")).is_open());  // and does not wait for a writer
  EXPECT_FALSE(InputFile::open_in_program_folder(nullptr).is_open());
}

TEST_F(InputFileTest, NamesResolveAgainstTheProgramFolder) {
  dir_.write_file("abs", "x");
  // A full path is used as it stands, not looked up below the program folder.
  EXPECT_TRUE(InputFile::open_in_program_folder(dir_.file("abs").c_str()).is_open());
  // The test program's own file, named relative to its folder.
  const std::string program = platform::program_file();
  // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
  const std::string name = program.substr(program.rfind('/') + 1);
  EXPECT_TRUE(InputFile::open_in_program_folder(name.c_str()).is_open());
}

TEST_F(InputFileTest, ClosesWhenItGoesAndWhenMoved) {
  dir_.write_file("f", "x");
  // Counts are compared with this one, since the process already has descriptors of its own open.
  const int before = open_descriptor_count();
  {
    InputFile file = InputFile::open(dir_.file("f"));
    EXPECT_EQ(open_descriptor_count(), before + 1);
    InputFile moved = std::move(file);
    // Reads the moved-from object on purpose: it must report closed, because the descriptor now
    // belongs to moved.
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(moved.is_open());
    // Assigning over an open file must close the old descriptor; if it leaked, the count would be
    // before + 2.
    moved = InputFile::open(dir_.file("f"));
    EXPECT_EQ(open_descriptor_count(), before + 1);
  }
  EXPECT_EQ(open_descriptor_count(), before);
}

}  // namespace
}  // namespace keyaccess::runs
