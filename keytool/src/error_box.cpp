/*
 * Shows an error box with a single OK button; the answer is not needed and is dropped.
 */
#include "error_box.h"

#include <QCoreApplication>

#include "keytool/prompt.h"

namespace keytool {

void ShowIoError(UserPrompt& prompt, const std::string& text) {
  prompt.Ask({QCoreApplication::applicationName().toStdString(), text, PromptIcon::Error,
              PromptButtons::Ok, PromptAnswer::Ok});
}

}  // namespace keytool
