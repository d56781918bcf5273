// What the code generator page needs chosen before it generates: a custom key, a project,
// a development language and a function; the hint that says what to do next; the files of
// the chosen language folder. Texts are UTF-8.
#pragma once
#include <string>
#include <vector>

namespace keytool {

inline constexpr const char* kNoKeyText = "<未选择密匙名称>";
inline constexpr const char* kNoProjectText = "请新建或打开一工程文件，再进行操作!";
inline constexpr const char* kNoLanguageText = "<未选择开发语言>";
inline constexpr const char* kNoFunctionText = "<未选择函数名>";

// The texts of the page's choices as its controls show them.
struct GeneratorSelection {
  std::string key_name;      // the key list
  std::string project_file;  // the project file's field
  std::string language;      // the language list
  std::string function;      // the function list
};

// CR LF + "操作提示：" + CR LF + CR LF + four blanks + what to do next; empty when ready.
std::string GetOperationHint(const GeneratorSelection& selection);
// True when key, project, language and function are chosen.
bool IsGeneratorReady(const GeneratorSelection& selection);

// The files of one language folder.
struct LanguageFiles {
  std::string language_dir;       // AppDir + language + "/"
  std::string function_sel_file;  // FunctionSel.ini
  std::string code_snippet_file;  // CodeSnippet.ini
};
LanguageFiles LanguageFilesOf(const std::string& app_dir, const std::string& language);
// The template of a function: language_dir + function + ".txt".
std::string FunctionFileOf(const LanguageFiles& files, const std::string& function);

// The items of the function list: the lines of FunctionSel.ini, or the placeholder alone
// when the file is missing or empty.
std::vector<std::string> FunctionListItems(const std::string& function_sel_file);

}  // namespace keytool
