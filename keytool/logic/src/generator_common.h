// What function and module generation share.
#pragma once
#include <string>

namespace keytool {

// Both sides of kind A.
inline constexpr const char* kFixedSet = "a=123,b=123,c=123,d=123";
inline constexpr const char* kConfirmKeyText = "请确认已选择了正确的密匙后，再进行操作！";

class UserPrompt;

// The lines of a sample or notes file joined with CR LF, for a pane; empty when unreadable.
std::string SampleText(const std::string& file);
// "操作文件出错，代码不能保存在“" + file + "”文件中！", caption "错误".
void ShowCodeSaveError(UserPrompt& prompt, const std::string& file);

}  // namespace keytool
