/*
 * Keeps the program folder and the language folder in one function-local static that the setters
 * replace and the getters return references into.
 */
#include "keytool/app_dir.h"

namespace keytool {
namespace {

struct ProgramFolders {
  std::string app;
  std::string language;
};

ProgramFolders& Folders() {
  static ProgramFolders folders;
  return folders;
}

}  // namespace

const std::string& AppDir() { return Folders().app; }

void SetAppDir(std::string folder) {
  // A non-empty folder ends in "/", so "/opt/k" is stored as "/opt/k/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  Folders().app = std::move(folder);
}

const std::string& LanguageDir() { return Folders().language; }
void SetLanguageDir(std::string folder) { Folders().language = std::move(folder); }

void ClearProgramFolders() { Folders() = {}; }

}  // namespace keytool
