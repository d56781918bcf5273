/*
 * Keeps one ProjectDocument for each project file, so that everyone who opens the file through
 * here shares it. The map holds weak pointers: a document lives as long as its users do, and dead
 * entries are swept on the next call of Document. New, Open and Share differ only in the load they
 * run and in whether a live document is loaded again.
 */
#include "keytool/open_projects.h"

#include <filesystem>
#include <system_error>

namespace keytool {
namespace {

// One key for every name of a file: absolute, with links and dot folders resolved as far as
// the file system has them.
std::string FileKey(const std::string& path) {
  // Each failure falls back to a weaker key: the path as given, or the absolute path tidied by its
  // text alone.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : canonical).string();
}

}  // namespace

std::shared_ptr<ProjectDocument> OpenProjects::Document(const std::string& path, bool& held) {
  for (auto it = documents_.begin(); it != documents_.end();)
    it = it->second.expired() ? documents_.erase(it) : std::next(it);
  const std::string key = FileKey(path);
  if (auto document = documents_[key].lock()) {
    held = true;
    return document;
  }
  held = false;
  auto document = std::make_shared<ProjectDocument>();
  documents_[key] = document;
  return document;
}

void OpenProjects::Forget(const std::string& path) { documents_.erase(FileKey(path)); }

std::shared_ptr<ProjectDocument> OpenProjects::Load(const std::string& path, LoadFile load, bool keep_held) {
  bool held = false;
  std::shared_ptr<ProjectDocument> document = Document(path, held);
  // With keep_held a live document comes back as it stands, unsaved changes included. Otherwise
  // load runs on the shared object, and its other users see the result.
  if ((held && keep_held) || ((*document).*load)(path)) return document;
  // A held document stays registered after a failed load, because others still use it.
  if (!held) Forget(path);
  return nullptr;
}

std::shared_ptr<ProjectDocument> OpenProjects::New(const std::string& path) {
  return Load(path, &ProjectDocument::New, false);
}

std::shared_ptr<ProjectDocument> OpenProjects::Open(const std::string& path) {
  return Load(path, &ProjectDocument::Open, false);
}

std::shared_ptr<ProjectDocument> OpenProjects::Share(const std::string& path) {
  return Load(path, &ProjectDocument::Open, true);
}

bool OpenProjects::IsDocumentOf(const std::string& path, const ProjectDocument& document) const {
  const auto it = documents_.find(FileKey(path));
  return it != documents_.end() && it->second.lock().get() == &document;
}

}  // namespace keytool
