/*
 * Fills in caption, icon, buttons and answer for the message boxes shown through a UserPrompt;
 * ShowError turns a code into text and goes through ShowWarning.
 */
#include "keytool/prompt.h"

#include "keytool/error_texts.h"

namespace keytool {

void ShowError(UserPrompt& prompt, std::int32_t code) { ShowWarning(prompt, ErrorText(code)); }

void ShowWarning(UserPrompt& prompt, const std::string& text) {
  prompt.Ask({"警告", text, PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
}

void ShowInformation(UserPrompt& prompt, const std::string& caption, const std::string& text) {
  prompt.Ask({caption, text, PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
}

// True only for Yes; no_default changes just the last field of the request.
bool AskYesNo(UserPrompt& prompt, const std::string& text, bool no_default) {
  return prompt.Ask({"警告", text, PromptIcon::Warning, PromptButtons::YesNo,
                     no_default ? PromptAnswer::No : PromptAnswer::Yes}) == PromptAnswer::Yes;
}

}  // namespace keytool
