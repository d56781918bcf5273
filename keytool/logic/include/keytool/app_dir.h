// Program-wide folders: AppDir, the program's folder with a trailing "/", from which every
// file of keytool's own is named; LanguageDir, the chosen development language's folder.
#pragma once
#include <string>

namespace keytool {

const std::string& AppDir();
void SetAppDir(std::string folder);  // a missing trailing "/" is added
const std::string& LanguageDir();
void SetLanguageDir(std::string folder);
// Clears both, as the program does when it ends.
void ClearProgramFolders();

}  // namespace keytool
