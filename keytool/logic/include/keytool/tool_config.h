// ToolConfig.ini and LanguageSel.ini in the program folder.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace keytool {

inline constexpr const char* kToolConfigName = "ToolConfig.ini";
inline constexpr const char* kLanguageListName = "LanguageSel.ini";

// Texts of the [Caption] and [FaceText] sections (UTF-8), defaults filled in.
struct ToolConfigTexts {
  std::string application_title;  // [Caption] ApplicationTitle, "加密锁工具"
  std::string main_form_caption;  // [Caption] MainFormCaption, "加密锁应用工具"
  std::string welcome_text;       // [FaceText] WelcomeText
  std::string help_fun_hint_text; // [FaceText] HelpFunHintText
};

// nullopt when the file does not exist.
std::optional<ToolConfigTexts> LoadToolConfig(const std::string& file);
// [FlashFaceText] VersionText, or empty when the file or the key is missing.
std::string ReadSplashText(const std::string& file);
// The two lines that LoadToolConfig puts into the generator page's lower memo.
std::vector<std::string> WelcomeMemoLines(const ToolConfigTexts& texts);
// The lower memo's lines before any configuration is applied.
std::vector<std::string> DefaultWelcomeMemoLines();

// Lines of the language list (UTF-8); nullopt when the file does not exist.
std::optional<std::vector<std::string>> ReadLanguageList(const std::string& file);

}  // namespace keytool
