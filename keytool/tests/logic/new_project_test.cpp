#include "keytool/new_project.h"

#include <gtest/gtest.h>

#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

TEST(NewProject, NamesTheExistingFilesItWouldEmptyWithoutRegardToCase) {
  struct Case {
    const char* chosen;
    std::vector<std::pair<const char*, const char*>> files;  // name, content
    const char* project;                                      // where the project file is made
    std::vector<const char*> emptied;
  };
  const Case cases[] = {
      {"demo", {}, "demo.zpr", {}},
      {"demo.ZPR", {}, "demo.ZPR", {}},
      // Typed without ".zpr", which comes after the dialog's own question.
      {"乙工程", {{"乙工程.zpr", "records"}, {"乙工程.Exp", "bytes"}}, "乙工程.zpr", {"乙工程.zpr", "乙工程.Exp"}},
      // A name that differs only in case is that project's.
      {"演示工程.ZPR", {{"演示工程.zpr", "records"}, {"演示工程.Exp", "bytes"}}, "演示工程.zpr",
       {"演示工程.zpr", "演示工程.Exp"}},
      {"demo", {{"demo.zpr", ""}, {"DEMO.EXP", "bytes"}}, "demo.zpr", {"DEMO.EXP"}},
      {"demo", {{"demo.zpr", ""}, {"demo.Exp", ""}}, "demo.zpr", {}},
  };
  for (const Case& c : cases) {
    testsupport::ScratchDir dir;
    for (const auto& [name, content] : c.files) dir.write_file(name, content);
    const std::string project = NewProjectPath(dir.file(c.chosen));
    EXPECT_EQ(project, dir.file(c.project)) << c.chosen;
    std::vector<std::string> emptied;
    for (const char* name : c.emptied) emptied.push_back(dir.file(name));
    EXPECT_EQ(FilesEmptiedByNewProject(project), emptied) << c.chosen;
  }
}

}  // namespace
}  // namespace keytool
