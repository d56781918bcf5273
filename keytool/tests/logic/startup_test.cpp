/*
 * Checks the gate before the program starts: CheckStartup returns 0 to go on, or shows one message
 * and returns a negative code. Each test creates the database files it wants in a scratch folder,
 * then passes in a prompt that records what is shown and a function that answers whether the
 * folder is on a CD-ROM, so no dialog or drive is needed.
 */
#include "keytool/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fake_controls.h"
#include "keytool/key_database.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

class Startup : public ::testing::Test {
 protected:
  void Prepare(bool keys, bool timer) {
    std::string error;
    if (keys) {
      ASSERT_TRUE(PrepareCustomKeyDatabase(app + kCustomKeyDbName, error));
    }
    if (timer) {
      ASSERT_TRUE(PrepareKeyTimerDatabase(app + kKeyTimerDbName, error));
    }
  }
  testsupport::ScratchDir dir;
  // Ends in a slash because the database names are appended to it directly.
  std::string app = dir.path() + "/";
  testing::ScriptedPrompt prompt;
  CdRomTest not_cd = [](const std::string&) { return false; };
};

TEST_F(Startup, GoesOnWithBothDatabasesAndMakesThemOwnerOnly) {
  Prepare(true, true);
  ::chmod((app + kKeyTimerDbName).c_str(), 0444);
  EXPECT_EQ(CheckStartup(app, prompt, not_cd), 0);
  EXPECT_TRUE(prompt.shown.empty());
  struct stat info {};
  ASSERT_EQ(::stat((app + kKeyTimerDbName).c_str(), &info), 0);
  // The file was 0444 before the check, so the owner gets write access back and the others lose
  // read access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Startup, EndsWhenEitherDatabaseIsMissing) {
  for (const auto& [keys, timer] : {std::pair{true, false}, std::pair{false, true}}) {
    // A new folder each round, or the database made in the first round would still be there in the
    // second.
    testsupport::ScratchDir folder;
    app = folder.path() + "/";
    Prepare(keys, timer);
    prompt.shown.clear();
    EXPECT_EQ(CheckStartup(app, prompt, not_cd), -203);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].caption, "错误");
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompt.shown[0].text,
              "操作文件出错，“Key_DB2.mdb、SN_29.mdb”文件不存在或不能为只读，程序即将结束！");
  }
}

TEST_F(Startup, ACdRomEndsItEvenWithTheDatabasesPresent) {
  Prepare(true, true);
  std::string asked;
  EXPECT_EQ(CheckStartup(app, prompt, [&](const std::string& f) { asked = f; return true; }), -10018);
  EXPECT_EQ(asked, app);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].caption, "警告");
  EXPECT_NE(prompt.shown[0].text.find("返回码：-10018"), std::string::npos);
}

}  // namespace
}  // namespace keytool
