/*
 * Settles the path for a new project and finds out which existing files it would empty. The list
 * from FilesEmptiedByNewProject is what EmptyFilesQuestionText puts before the user.
 */
#include "keytool/new_project.h"

#include "keytool/file_ops.h"
#include "keytool/project_file.h"
#include "keytool/project_pair.h"

namespace keytool {

std::string NewProjectPath(const std::string& chosen) {
  const std::string path = WithProjectExtension(chosen);
  // An existing file is used under the spelling it has on disk. A size of 0 counts too, as only a
  // missing size rules the file out.
  const std::string found = FindIgnoringCase(path);
  return !found.empty() && FileSize(found) ? found : path;
}

std::vector<std::string> FilesEmptiedByNewProject(const std::string& project_path) {
  SettleProjectPair(project_path);
  std::vector<std::string> emptied;
  // A missing or empty file has nothing to lose and is left out.
  for (const std::string& file : {project_path, CompiledFilePath(project_path)})
    if (FileSize(file).value_or(0) > 0) emptied.push_back(file);
  return emptied;
}

std::string EmptyFilesQuestionText(const std::vector<std::string>& files) {
  std::string text = "新建工程将清空以下已有的文件：\r";
  for (const std::string& file : files) text += "\r“" + file + "”";
  return text + "\r\r要继续新建工程吗？";
}

}  // namespace keytool
