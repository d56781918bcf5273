/*
 * Checks how the configuration, splash text, welcome memo and language list are read from GBK
 * files, and what callers get when a file or an entry is absent. The file tests encode UTF-8
 * literals with Utf8ToGbk, write them to a scratch folder and compare the loaded UTF-8, so they
 * cover the decoding too. The default memo is tested without a file.
 */
#include "keytool/tool_config.h"

#include <gtest/gtest.h>

#include "keytool/gbk.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

TEST(ToolConfig, MissingFileLeavesTheDefaults) {
  testsupport::ScratchDir dir;
  EXPECT_FALSE(LoadToolConfig(dir.file("ToolConfig.ini")).has_value());
  EXPECT_EQ(ReadSplashText(dir.file("ToolConfig.ini")), "");
}

TEST(ToolConfig, ReadsGbkTextsAndFillsDefaults) {
  testsupport::ScratchDir dir;
  dir.write_file("ToolConfig.ini",
                 Utf8ToGbk("[Caption]\r\nMainFormCaption=我的工具\r\n[FaceText]\r\nWelcomeText=欢迎\r\n"
                           "[FlashFaceText]\r\nVersionText=版本 2.0\r\n"));
  const auto texts = LoadToolConfig(dir.file("ToolConfig.ini"));
  ASSERT_TRUE(texts.has_value());
  EXPECT_EQ(texts->application_title, "加密锁工具");  // not the program's own title
  EXPECT_EQ(texts->main_form_caption, "我的工具");
  EXPECT_EQ(texts->welcome_text, "欢迎");
  EXPECT_EQ(texts->help_fun_hint_text, "");
  EXPECT_EQ(ReadSplashText(dir.file("ToolConfig.ini")), "版本 2.0");
  // The last line keeps its 21 spaces although help_fun_hint_text is empty, so the memo has four
  // lines here as well.
  EXPECT_EQ(WelcomeMemoLines(*texts),
            (std::vector<std::string>{"", std::string(28, ' ') + "欢迎", "", std::string(21, ' ')}));
}

TEST(ToolConfig, DefaultMemoHasFourLines) {
  const auto lines = DefaultWelcomeMemoLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], std::string(31, ' ') + "欢迎使用加密锁应用工具");
  EXPECT_EQ(lines[3], std::string(20, ' ') + "如果需要帮助文档，请先聚焦在该功能上，然后按F1键。");
}

TEST(LanguageList, ReadsGbkLines) {
  testsupport::ScratchDir dir;
  // This has to run before write_file, because both cases use the same path.
  EXPECT_FALSE(ReadLanguageList(dir.file("LanguageSel.ini")).has_value());
  dir.write_file("LanguageSel.ini", Utf8ToGbk("<未选择开发语言>\r\nDelphi\r\n易语言\r\n"));
  EXPECT_EQ(ReadLanguageList(dir.file("LanguageSel.ini")),
            (std::vector<std::string>{"<未选择开发语言>", "Delphi", "易语言"}));
}

}  // namespace
}  // namespace keytool
