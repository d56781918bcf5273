// A new project over files that are there already: where its project file is made, and
// which existing files it would empty, so that keytool asks before it does.
#pragma once
#include <string>
#include <vector>

namespace keytool {

// The project file for a chosen name: ".zpr" appended unless the name ends in it (any
// case), and an existing file whose name differs from that only in case taken instead, as
// the compiled file is found.
std::string NewProjectPath(const std::string& chosen);
// The existing files that a new project at project_path would empty: its project file and
// its compiled file, those that hold anything. A pair that a killed writer left aside is
// settled first, so that what it holds counts.
std::vector<std::string> FilesEmptiedByNewProject(const std::string& project_path);
// The question before they are emptied, naming them.
std::string EmptyFilesQuestionText(const std::vector<std::string>& files);

}  // namespace keytool
