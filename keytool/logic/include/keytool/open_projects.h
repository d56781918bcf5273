// The projects that keytool's pages have open: one document per project file, which every
// page that has that file open shares, so that a set one page adds to the project is in the
// list that another page saves or compiles.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "keytool/project_document.h"

namespace keytool {

class OpenProjects {
 public:
  // Creates the empty project file at path and its compiled file, replacing files of these
  // names, and returns the project's document; a document that a page holds for that file
  // is emptied with it. nullptr when a file cannot be created (documents stay as they were).
  std::shared_ptr<ProjectDocument> New(const std::string& path);
  // The project at path as its file holds it: a document that a page holds for that file
  // is read anew, dropping its unsaved edits. nullptr when the file cannot be read (that
  // document stays as it was).
  std::shared_ptr<ProjectDocument> Open(const std::string& path);
  // The document that a page holds for the project at path, unsaved edits included, or else
  // the project read from its file; nullptr when it cannot be read.
  std::shared_ptr<ProjectDocument> Share(const std::string& path);
  // True when document is the one held for the project at path, which New and Open at path
  // would empty or read anew.
  bool IsDocumentOf(const std::string& path, const ProjectDocument& document) const;

 private:
  // The document held for the file at path, or a new one that is registered for it.
  std::shared_ptr<ProjectDocument> Document(const std::string& path, bool& held);
  void Forget(const std::string& path);
  // The document for path filled by load (unless keep_held and a page holds it); nullptr
  // when load fails, and a document that no page held is forgotten again.
  using LoadFile = bool (ProjectDocument::*)(const std::string&);
  std::shared_ptr<ProjectDocument> Load(const std::string& path, LoadFile load, bool keep_held);

  std::map<std::string, std::weak_ptr<ProjectDocument>> documents_;  // by the file's canonical path
};

}  // namespace keytool
