/*
 * Works out what the user still has to choose before code can be generated, and where a language's
 * files lie. A choice counts as open while it equals its placeholder text; GetOperationHint speaks
 * of the first open one, and IsGeneratorReady wants none left.
 */
#include "keytool/generator_selection.h"

#include <optional>

#include "keytool/text_lines.h"

namespace keytool {

// Checked in the order key, project, language, function; with all four chosen the result is empty.
std::string GetOperationHint(const GeneratorSelection& selection) {
  const char* line = nullptr;
  if (selection.key_name == kNoKeyText)
    line = "请先选择自定义密匙。";
  else if (selection.project_file == kNoProjectText)
    line = "请新建或打开一个xxx.zpr文件，该文件用来存放明文的加密表达式，另与其同名的另一xxx.Exp文件用来存放"
           "密文的加密表达式。强烈建议将文件新建在程序所在的目录。当然生成文件后，再拷贝到程序所在的目录也可。"
           "总之，xxx.Exp必须放在程序所在的目录。切记：在完成加密工程后，一定不要将xxx.zpr文件打包给用户，"
           "因为该文件包含有明文的加密表达式。";
  else if (selection.language == kNoLanguageText)
    line = "请选择开发语言。";
  else if (selection.function == kNoFunctionText)
    line = "选择要生成的函数，强烈建议生成一个加密单元模块，将其保存为加密单元模块文件，以便添加到应用程序中。";
  if (!line) return {};
  return std::string("\r\n操作提示：\r\n\r\n    ") + line;
}

bool IsGeneratorReady(const GeneratorSelection& selection) {
  return selection.key_name != kNoKeyText && selection.language != kNoLanguageText &&
         selection.function != kNoFunctionText && selection.project_file != kNoProjectText;
}

// app_dir must end with a slash: "/opt/app/" and "Java" give "/opt/app/Java/".
LanguageFiles LanguageFilesOf(const std::string& app_dir, const std::string& language) {
  const std::string dir = app_dir + language + "/";
  return {dir, dir + "FunctionSel.ini", dir + "CodeSnippet.ini"};
}

std::string FunctionFileOf(const LanguageFiles& files, const std::string& function) {
  return files.language_dir + function + ".txt";
}

// An unreadable or empty list yields the placeholder as its only item, and IsGeneratorReady stays
// false while that is the selected function.
std::vector<std::string> FunctionListItems(const std::string& function_sel_file) {
  std::optional<std::vector<std::string>> lines = ReadTextLines(function_sel_file);
  if (!lines || lines->empty()) return {kNoFunctionText};
  return *lines;
}

}  // namespace keytool
