#include "keytool/app_dir.h"

namespace keytool {
namespace {

std::string& AppDirValue() {
  static std::string value;
  return value;
}

std::string& LanguageDirValue() {
  static std::string value;
  return value;
}

}  // namespace

const std::string& AppDir() { return AppDirValue(); }

void SetAppDir(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  AppDirValue() = std::move(folder);
}

const std::string& LanguageDir() { return LanguageDirValue(); }
void SetLanguageDir(std::string folder) { LanguageDirValue() = std::move(folder); }

void ClearProgramFolders() {
  AppDirValue().clear();
  LanguageDirValue().clear();
}

}  // namespace keytool
