/*
 * Checks the steps of trying out a compiled set: finding the project that belongs to a compiled
 * file, listing the sets whose position and length fit into it, reading the starting values of the
 * registers and evaluating a set's expressions. The fixture's Files writes both files
 * independently of each other, so a case can pair a compiled size with records that do not fit it.
 * Listing and evaluation report a refusal as a message in their result, where an empty message
 * means success.
 */
#include "keytool/test_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "keytool/project_file.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

InstructionSetRecord Set(const std::string& name, const std::string& expressions, const std::string& position,
                         const std::string& length) {
  return {name, expressions, position, length, "", "t"};
}

class TestRun : public ::testing::Test {
 protected:
  // Only the size of the compiled file matters to these tests; its bytes are filler. A second call
  // overwrites both files.
  void Files(std::size_t compiled_size, const std::vector<InstructionSetRecord>& records) {
    dir.write_file("demo.Exp", std::string(compiled_size, '\x5A'));
    ASSERT_TRUE(WriteProjectFile(dir.file("demo.zpr"), records));
  }
  std::string compiled() const { return dir.file("demo.Exp"); }

  testsupport::ScratchDir dir;
};

TEST_F(TestRun, ListingStopsAtTheFirstRecordThatIsNoCompiledSet) {
  const std::string invalid = "工程文件中位置或长度标识无效，不能进行测试！";
  const struct {
    const char* what;
    std::string position, length;
    std::string message;
  } cases[] = {
      {"a whole block after the first set", "16", "32", ""},
      {"not compiled", "", "", invalid},
      {"no integer", "16", "3x", invalid},
      {"a negative position", "-16", "32", invalid},
      {"shorter than a block", "8", "8", invalid},
      {"ending inside a block", "16", "24", invalid},
      {"beyond the file", "32", "32", invalid},
      {"a position not on a block, the end on one", "8", "24", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 48 bytes are three blocks of 16, and the second record varies. 16+32 ends exactly at 48 and
    // passes; 32+32 = 64 lies beyond the file; 16+24 = 40 ends inside a block; 8+24 = 32 ends on
    // one and passes, although it starts inside one.
    Files(48, {Set("first", "a=1", "0", "16"), Set("second", "b=2", c.position, c.length), Set("third", "c=3", "0", "16")});
    const TestListing listing = ListTestSets(compiled());
    EXPECT_EQ(listing.message, c.message);
    // The sets before the bad record are kept, but the third is dropped with it, although its own
    // range is valid.
    ASSERT_EQ(listing.sets.size(), c.message.empty() ? 3u : 1u);
    EXPECT_EQ(listing.sets[0].name, "first");
    if (c.message.empty()) {
      EXPECT_EQ(listing.sets[1].length, c.length);
    }
  }
}

TEST_F(TestRun, ListingRefusesFilesThatCannotHoldSets) {
  // 40 is no multiple of 16. The project is in order here, so the refusal is about the compiled
  // file alone; an empty one gets the same message.
  Files(40, {Set("first", "a=1", "0", "16")});
  EXPECT_EQ(ListTestSets(compiled()).message, "指定的指令集文件格式无效，无法进行测试！");
  Files(0, {Set("first", "a=1", "0", "16")});
  EXPECT_EQ(ListTestSets(compiled()).message, "指定的指令集文件格式无效，无法进行测试！");
  Files(16, {});
  EXPECT_EQ(ListTestSets(compiled()).message, "对应的工程文件格式无效，不能进行测试！");
  std::filesystem::remove(dir.file("demo.zpr"));
  // When no project file is found under any case of the extension, the message names it with
  // ".Zpr".
  EXPECT_EQ(ListTestSets(compiled()).message,
            "对应的工程文件：" + dir.file("demo.Zpr") + " 不存在，不能进行测试！");
  EXPECT_EQ(ListTestSets(dir.file("none.Exp")).message, "指令集文件不存在，请重新输入！");
  EXPECT_EQ(ListTestSets(" \t").message, "请输入指令集文件名后，再进行运算操作！");
}

TEST_F(TestRun, TheProjectIsFoundWithoutRegardToCase) {
  Files(16, {Set("first", "a=1", "0", "16")});
  std::filesystem::rename(dir.file("demo.zpr"), dir.file("demo.ZPR"));
  // The result is the name as it is spelled on disk, which can then be opened on a file system
  // that tells the cases apart.
  EXPECT_EQ(ProjectFileOf(compiled()), dir.file("demo.ZPR"));
  EXPECT_EQ(ListTestSets(compiled()).sets.size(), 1u);
}

TEST_F(TestRun, ARelativeNameIsTheFileOfTheCurrentFolder) {
  Files(16, {Set("first", "a=1", "0", "16")});
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const CompiledFile file = CheckCompiledFile("demo.Exp");
  // The current folder belongs to the whole process, so it is put back before a check can fail.
  std::filesystem::current_path(before);
  EXPECT_EQ(file.message, "");
  // The system reports the current folder with its links resolved, so the expected path has to be
  // resolved too.
  EXPECT_EQ(file.path, std::filesystem::canonical(dir.file("demo.Exp")).string());
  EXPECT_EQ(file.size, 16u);
}

TEST_F(TestRun, RegisterInputsAreTheirLowEightBitsOrARefusal) {
  // Accepted numbers keep their low eight bits: 300 = 256 + 44 gives 44, and -1 gives 255. The
  // place in a refusal counts from 1: "12a" fails at 3, and "-" at 2, just past its end, where a
  // digit was due. Nine nines still fit 32 bits, the tenth does not.
  const struct {
    const char* text;
    int value;  // -1: refused
    const char* caption;
    const char* message;
  } cases[] = {
      {"300", 44, "", ""},
      {"-1", 255, "", ""},
      {" 7", 7, "", ""},
      {"0x1F", 31, "", ""},
      {"12a", -1, "输入值错误", "你给B输入的数值中，第3位不是有效的数值，请修正！"},
      {"-", -1, "输入值错误", "你给B输入的数值中，第2位不是有效的数值，请修正！"},
      {"99999999999", -1, "输入值错误", "你给B输入的数值中，第10位不是有效的数值，请修正！"},  // the digit that overflows
      {"", -1, "提示", "请给B赋初值！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint8_t value = 0;
    const auto refusal = ReadRegisterInput(c.text, "B", value);
    if (c.value >= 0) {
      EXPECT_FALSE(refusal.has_value());
      EXPECT_EQ(value, c.value);
    } else {
      ASSERT_TRUE(refusal.has_value());
      EXPECT_EQ(refusal->caption, c.caption);
      EXPECT_EQ(refusal->text, c.message);
      EXPECT_EQ(refusal->icon, PromptIcon::None);
    }
  }
}

TEST_F(TestRun, RunRangesEndOnABlockInsideTheFile) {
  EXPECT_TRUE(IsRunRange(0, 16, 16));
  // Only the end is judged, 8+8 = 16; the listing above is stricter and refuses a length below one
  // block.
  EXPECT_TRUE(IsRunRange(8, 8, 16));
  // 24 lies inside the file but not on a block.
  EXPECT_FALSE(IsRunRange(0, 24, 32));
  EXPECT_FALSE(IsRunRange(16, 16, 16));
}

TEST_F(TestRun, TheSetIsEvaluatedAsTheProjectHoldsIt) {
  // 4 + 251 = 255 bytes fill the room for expressions in a record, so whatever is appended to this
  // is lost when the file is written.
  const std::string cut = "a=1," + std::string(251, ' ');  // blanks and commas only after the first statement
  Files(64, {Set("one", " a=a+1 , b=a ,", "0", "16"), Set("bad", "a=x", "16", "16"), Set("cut", cut + "b=2", "32", "16")});
  const KeyRegisters inputs = {1, 2, 3, 4};
  Evaluation e = EvaluateProjectSet(dir.file("demo.zpr"), 0, inputs);
  EXPECT_EQ(e.message, "");
  // Statements run in order on the same registers: a becomes 1+1 = 2, then b takes the new a. c
  // and d keep their inputs, and the blanks and the comma at the end are skipped.
  EXPECT_EQ(e.registers, (KeyRegisters{2, 2, 3, 4}));
  const std::string invalid = "对应的工程文件：" + dir.file("demo.zpr") + " 中的指令集无效，不能进行测试！";
  EXPECT_EQ(EvaluateProjectSet(dir.file("demo.zpr"), 1, inputs).message, invalid);
  // Index 3 is past the last of three sets and gets the same message as a set that does not parse.
  EXPECT_EQ(EvaluateProjectSet(dir.file("demo.zpr"), 3, inputs).message, invalid);
  e = EvaluateProjectSet(dir.file("demo.zpr"), 2, inputs);  // "b=2" was cut off in the file
  EXPECT_EQ(e.registers, (KeyRegisters{1, 2, 3, 4}));
  Files(64, {});
  // A project without records and a missing one get different messages.
  EXPECT_EQ(EvaluateProjectSet(dir.file("demo.zpr"), 0, inputs).message, "指定的工程文件为空，不能进行测试！");
  std::filesystem::remove(dir.file("demo.zpr"));
  EXPECT_EQ(EvaluateProjectSet(dir.file("demo.zpr"), 0, inputs).message,
            "对应的工程文件：" + dir.file("demo.zpr") + " 不存在，不能进行测试！");
}

}  // namespace
}  // namespace keytool
