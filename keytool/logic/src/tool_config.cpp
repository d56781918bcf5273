/*
 * Reads the captions and messages of the program from a profile file and lays out the welcome
 * text. Profile values pass through ReadText, which turns the file's GBK into the UTF-8 used
 * elsewhere. WelcomeMemoLines works on what LoadToolConfig returned, while DefaultWelcomeMemoLines
 * needs no file.
 */
#include "keytool/tool_config.h"

#include <platform/profile.h>

#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/text_lines.h"

namespace keytool {
namespace {

std::string ReadText(const std::string& file, const char* section, const char* key,
                     const std::string& def_utf8) {
  // The result is decoded from GBK whether it came from the file or is the default, so the default
  // must go in as GBK too.
  const std::string def = Utf8ToGbk(def_utf8);
  return GbkToUtf8(platform::profile::get_string(section, key, def, file));
}

}  // namespace

std::optional<ToolConfigTexts> LoadToolConfig(const std::string& file) {
  // nullopt stands for a missing file only; a missing key just yields its default.
  if (!FileExists(file)) return std::nullopt;
  ToolConfigTexts texts;
  texts.application_title = ReadText(file, "Caption", "ApplicationTitle", "加密锁工具");
  texts.main_form_caption = ReadText(file, "Caption", "MainFormCaption", "加密锁应用工具");
  texts.welcome_text = ReadText(file, "FaceText", "WelcomeText", "");
  texts.help_fun_hint_text = ReadText(file, "FaceText", "HelpFunHintText", "");
  return texts;
}

std::string ReadSplashText(const std::string& file) {
  if (!FileExists(file)) return {};
  return ReadText(file, "FlashFaceText", "VersionText", "");
}

std::vector<std::string> WelcomeMemoLines(const ToolConfigTexts& texts) {
  // Each text goes in after a line break, so an empty line comes before each.
  return {"", std::string(28, ' ') + texts.welcome_text, "",
          std::string(21, ' ') + texts.help_fun_hint_text};
}

std::vector<std::string> DefaultWelcomeMemoLines() {
  return {"", std::string(31, ' ') + "欢迎使用加密锁应用工具", "",
          std::string(20, ' ') + "如果需要帮助文档，请先聚焦在该功能上，然后按F1键。"};
}

// Blank lines inside the file stay in the list as empty entries.
std::optional<std::vector<std::string>> ReadLanguageList(const std::string& file) { return ReadTextLines(file); }

}  // namespace keytool
