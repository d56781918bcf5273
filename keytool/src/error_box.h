// The box in which a file or database that cannot be used is reported, as the class
// library's standard error box would: the application's title, an error icon.
#pragma once
#include <string>

namespace keytool {

class UserPrompt;

void ShowIoError(UserPrompt& prompt, const std::string& text);

}  // namespace keytool
