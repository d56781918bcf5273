/*
 * Decides whether the choices needed for generating code are complete, and which hint to show when
 * they are not. It also derives the paths of a language's files from the application folder and
 * reads the list of functions offered for that language.
 */
#include "keytool/generator_selection.h"

#include <gtest/gtest.h>

#include "keytool/gbk.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

TEST(GeneratorSelection, TheFirstMissingChoiceGivesTheHint) {
  const GeneratorSelection ready{"key", "/p/demo.zpr", "C", "KeyAdd"};
  EXPECT_TRUE(IsGeneratorReady(ready));
  EXPECT_EQ(GetOperationHint(ready), "");

  struct Case {
    GeneratorSelection selection;
    const char* line;
  };
  // A choice counts as missing while it holds its placeholder text. The order is key, project,
  // language, function: with all four missing the hint asks for the key, and a chosen function
  // does not hide a missing language.
  const Case cases[] = {
      {{kNoKeyText, kNoProjectText, kNoLanguageText, kNoFunctionText}, "请先选择自定义密匙。"},
      {{"key", kNoProjectText, kNoLanguageText, kNoFunctionText}, "请新建或打开一个xxx.zpr文件"},
      {{"key", "/p/demo.zpr", kNoLanguageText, "KeyAdd"}, "请选择开发语言。"},
      {{"key", "/p/demo.zpr", "C", kNoFunctionText}, "选择要生成的函数，强烈建议生成一个加密单元模块"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(IsGeneratorReady(c.selection));
    const std::string hint = GetOperationHint(c.selection);
    // rfind with position 0 matches only at the start, so the hint may go on after this line.
    EXPECT_EQ(hint.rfind(std::string("\r\n操作提示：\r\n\r\n    ") + c.line, 0), 0u) << hint;
  }
}

TEST(GeneratorSelection, LanguageFilesAndFunctionList) {
  testsupport::ScratchDir app;
  // The application path is passed with its closing slash; the language folder comes back with one
  // as well.
  const LanguageFiles files = LanguageFilesOf(app.path() + "/", "C");
  EXPECT_EQ(files.language_dir, app.path() + "/C/");
  EXPECT_EQ(files.function_sel_file, app.path() + "/C/FunctionSel.ini");
  EXPECT_EQ(files.code_snippet_file, app.path() + "/C/CodeSnippet.ini");
  EXPECT_EQ(FunctionFileOf(files, "KeyAdd"), app.path() + "/C/KeyAdd.txt");

  const std::vector<std::string> placeholder = {kNoFunctionText};
  // A missing file and an empty one both give a list with just the placeholder, so the list is
  // never empty in these cases.
  EXPECT_EQ(FunctionListItems(files.function_sel_file), placeholder);  // no language folder
  app.write_file("list.ini", "");
  EXPECT_EQ(FunctionListItems(app.file("list.ini")), placeholder);
  // The file is stored in GBK, while the items come back as UTF-8.
  app.write_file("list.ini", Utf8ToGbk("<未选择函数名>\r\nKeyAdd\r\n加密单元\r\n"));
  EXPECT_EQ(FunctionListItems(app.file("list.ini")),
            (std::vector<std::string>{"<未选择函数名>", "KeyAdd", "加密单元"}));
}

}  // namespace
}  // namespace keytool
