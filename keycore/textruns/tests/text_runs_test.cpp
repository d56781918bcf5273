// Text runs over a runner that adds B (counting up from 1) to A, or maps chosen characters
// to 0, without a key.
#include "keycore/text_runs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/scratch_dir.h"

namespace keyaccess {
namespace {

const std::string kHead(16, 'h');

class TextRuns : public ::testing::Test {
 protected:
  // B counts the characters; A comes back as A plus B's low 7 bits (never wrapping to 0
  // for the characters used here), or as 0 for '#'.
  RunTextBlock runner() {
    return [this](const std::uint8_t* block, KeyRegisters& registers) {
      ++runs_;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 16), kHead);
      if (runs_ == fail_run_) return -95;
      ++registers.b;
      registers.a = registers.a == '#' ? 0 : std::uint8_t(registers.a + (registers.b & 0x7F));
      return 0;
    };
  }
  int file_text(const std::string& content, std::string& result) {
    dir_.write_file("f", content);
    return run_file_text(dir_.file("f"), runner(), result);
  }

  testsupport::ScratchDir dir_;
  int runs_ = 0;
  int fail_run_ = 0;
};

TEST_F(TextRuns, FileTextAfterTheHead) {
  std::string result = "old";
  ASSERT_EQ(file_text(kHead + "aa#a", result), 0);
  EXPECT_EQ(result, "bce");  // the third character comes back as 0 and is left out
  // Every call starts B at 0 again.
  ASSERT_EQ(file_text(kHead + "aa#a", result), 0);
  EXPECT_EQ(result, "bce");
}

TEST_F(TextRuns, ShortFilesGiveTheEmptyText) {
  for (std::size_t size : {0u, 10u, 16u}) {
    std::string result = "old";
    ASSERT_EQ(file_text(kHead.substr(0, size), result), 0) << size;
    EXPECT_EQ(result, "") << size;
  }
  EXPECT_EQ(runs_, 0);
  std::string result;
  EXPECT_EQ(run_file_text(dir_.file("missing"), runner(), result), kTextFileNotOpened);
}

TEST_F(TextRuns, FileTextStopsAtItsLimit) {
  std::string result;
  ASSERT_EQ(file_text(kHead + std::string(300, '\x01'), result), 0);
  EXPECT_EQ(result.size(), kFileTextResultLimit);
  EXPECT_EQ(runs_, int(kFileTextResultLimit));
}

TEST_F(TextRuns, FailedRunLeavesTheResult) {
  std::string result = "old";
  fail_run_ = 3;
  EXPECT_EQ(file_text(kHead + "aaaa", result), -95);
  EXPECT_EQ(result, "old");
  runs_ = 0;
  EXPECT_EQ(run_caller_text("aaaa", dir_.file("f"), runner(), result), -95);
  EXPECT_EQ(result, "old");
}

TEST_F(TextRuns, CallerText) {
  dir_.write_file("head", kHead + "ignored");
  const std::string head = dir_.file("head");
  struct Case {
    const char* what;
    std::string text;
    int expected;
    std::string result;
    int runs;
  };
  const Case cases[] = {
      {"characters in turn", "aa#a", 0, "bce", 4},
      {"empty text, no run", "", 0, "", 0},
      {"256 is accepted; 255 fit beside the terminator", std::string(256, '\x01'), 0, std::string(), 255},
      {"257 is too long", std::string(257, 'a'), kTextTooLong, "old", 0},
  };
  for (const Case& c : cases) {
    runs_ = 0;
    std::string result = "old";
    EXPECT_EQ(run_caller_text(c.text, head, runner(), result), c.expected) << c.what;
    EXPECT_EQ(runs_, c.runs) << c.what;
    if (c.runs == 255) EXPECT_EQ(result.size(), kCallerTextResultLimit) << c.what;
    else EXPECT_EQ(result, c.result) << c.what;
  }
}

TEST_F(TextRuns, CallerTextChecksTheFileFirst) {
  std::string result = "old";
  EXPECT_EQ(run_caller_text(std::string(300, 'a'), dir_.file("missing"), runner(), result),
            kTextFileNotOpened);
  std::filesystem::create_directory(dir_.file("folder"));
  EXPECT_EQ(run_caller_text("a", dir_.file("folder"), runner(), result), kTextFileNotOpened);
  EXPECT_EQ(result, "old");
  EXPECT_EQ(runs_, 0);
}

TEST_F(TextRuns, CallerTextThroughAShortHeadReadsZerosPastItsEnd) {
  for (std::size_t size : {0u, 15u}) {
    dir_.write_file("short", kHead.substr(0, size));
    std::string head_run;
    const RunTextBlock run = [&](const std::uint8_t* block, KeyRegisters& registers) {
      head_run.assign(reinterpret_cast<const char*>(block), 16);
      ++registers.a;
      return 0;
    };
    std::string result;
    EXPECT_EQ(run_caller_text("ab", dir_.file("short"), run, result), 0) << size;
    EXPECT_EQ(head_run, kHead.substr(0, size) + std::string(16 - size, '\0')) << size;
    EXPECT_EQ(result, "bc") << size;
  }
}

}  // namespace
}  // namespace keyaccess
