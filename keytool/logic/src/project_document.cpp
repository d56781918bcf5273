/*
 * Holds a project's sets in memory and ties them to the project file and the compiled file. Edits
 * go through Changed, which sets modified_ and, unless only a name changed, takes the written mark
 * from every set; a successful Compile gives the marks back. New or Open has to succeed first,
 * since the other file operations work on path_.
 */
#include "keytool/project_document.h"

#include <utility>

#include "keytool/file_ops.h"
#include "keytool/project_pair.h"

namespace keytool {

bool ProjectDocument::New(const std::string& path) {
  // State changes only after the files are there, so a failure leaves the document as it was.
  if (!CreateProjectFiles(path)) return false;
  path_ = path;
  sets_.clear();
  modified_ = false;
  return true;
}

bool ProjectDocument::Open(const std::string& path) {
  SettleProjectPair(path);
  auto records = ReadProjectFile(path);
  if (!records) return false;
  path_ = path;
  sets_.clear();
  for (InstructionSetRecord& record : *records) sets_.push_back({std::move(record), false});
  modified_ = false;
  return true;
}

bool ProjectDocument::Save() {
  if ((FileExists(path_) && !ClearFileAttributes(path_)) || !WriteProjectFile(path_, Records()))
    return false;
  modified_ = false;
  return true;
}

void ProjectDocument::Changed(bool keep_written) {
  if (!keep_written)
    for (Set& set : sets_) set.written = false;
  modified_ = true;
}

void ProjectDocument::Add(InstructionSetRecord record) {
  sets_.push_back({std::move(record), false});
  Changed(false);
}

void ProjectDocument::Replace(std::size_t index, InstructionSetRecord record) {
  sets_.at(index).record = std::move(record);
  Changed(false);
}

void ProjectDocument::Remove(std::size_t index) {
  // index must be below the number of sets, since erase does not check it.
  sets_.erase(sets_.begin() + static_cast<std::ptrdiff_t>(index));
  Changed(false);
}

void ProjectDocument::Rename(std::size_t index, std::string name) {
  sets_.at(index).record.name = std::move(name);
  Changed(true);
}

std::vector<InstructionSetRecord> ProjectDocument::Records() const {
  std::vector<InstructionSetRecord> records;
  records.reserve(sets_.size());
  for (const Set& set : sets_) records.push_back(set.record);
  return records;
}

CompileOutcome ProjectDocument::Compile(SetCompiler& sets) {
  // CompileProject gets a copy, so the records in sets_ change only when the whole project has
  // compiled.
  std::vector<InstructionSetRecord> records = Records();
  const CompileOutcome outcome = CompileProject(records, sets, path_);
  if (outcome.status == CompileOutcome::Status::Compiled) {
    for (std::size_t i = 0; i < sets_.size(); ++i) sets_[i] = {std::move(records[i]), true};
    modified_ = false;
  } else if (outcome.status == CompileOutcome::Status::SetFailed) {
    // After a failed set no set counts as written; other failures leave the marks alone.
    for (Set& set : sets_) set.written = false;
  }
  return outcome;
}

// The file comes first, so a record that could not be written does not enter the list. modified_
// keeps its value, since the file already has the record.
bool ProjectDocument::AppendRecord(const InstructionSetRecord& record) {
  if (!AppendProjectRecord(path_, record)) return false;
  sets_.push_back({record, false});
  return true;
}

std::string ProjectDocument::CompiledFile() const { return CompiledFilePath(path_); }

std::int64_t ProjectDocument::CompiledFileEnd() const {
  // A missing compiled file counts as 0, the position of a first set.
  return static_cast<std::int64_t>(FileSize(CompiledFile()).value_or(0));
}

CompileOutcome ProjectDocument::AppendCompiledSet(InstructionSetRecord record, SetCompiler& sets,
                                                  std::vector<std::uint8_t>& bytes) {
  const CompileOutcome outcome = CompileSetOntoProject(record, sets, path_, bytes);
  if (outcome.status == CompileOutcome::Status::Compiled) sets_.push_back({std::move(record), false});
  return outcome;
}

}  // namespace keytool
