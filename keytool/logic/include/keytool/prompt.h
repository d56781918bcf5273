// Message boxes as the logic sees them: the windows show them, tests script the answers.
#pragma once
#include <cstdint>
#include <string>

namespace keytool {

enum class PromptIcon { None, Information, Question, Warning, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct Prompt {
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  PromptAnswer default_answer = PromptAnswer::Ok;
};

class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // Shows the box modally and returns the button chosen (closing it counts as Cancel or No).
  virtual PromptAnswer Ask(const Prompt& prompt) = 0;
};

// Shorthands for the boxes keytool uses again and again.
void ShowError(UserPrompt& prompt, std::int32_t code);  // ErrorText, "警告", warning icon
void ShowWarning(UserPrompt& prompt, const std::string& text);
void ShowInformation(UserPrompt& prompt, const std::string& caption, const std::string& text);
// Yes/No warning box; with no_default the No button is the default.
bool AskYesNo(UserPrompt& prompt, const std::string& text, bool no_default = false);

}  // namespace keytool
