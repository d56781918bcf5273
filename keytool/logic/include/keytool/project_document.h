// The open instruction-set project: its sets in list order, which of them the last compile
// since the project was opened wrote, and whether it changed since it was created, opened
// or saved. Texts are GBK, as the project file holds them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keytool/compile_driver.h"
#include "keytool/project_file.h"

namespace keytool {

class ProjectDocument {
 public:
  struct Set {
    InstructionSetRecord record;
    bool written = false;  // the last compile since the project was opened wrote it
  };

  bool IsOpen() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  const std::vector<Set>& Sets() const { return sets_; }
  bool Modified() const { return modified_; }

  // Creates the empty project file and its empty compiled file (replacing files of these
  // names) and opens the project; false when a file cannot be created.
  bool New(const std::string& path);
  // Opens the project file (settling a pair of files that a killed writer left aside);
  // false when it cannot be read, and the open project stays.
  bool Open(const std::string& path);
  // Writes every set to the project file; false when it cannot be written, and the
  // project stays modified.
  bool Save();

  // Edits of the list. Each marks the project modified; all but a rename clear every
  // set's written mark.
  void Add(InstructionSetRecord record);
  void Replace(std::size_t index, InstructionSetRecord record);
  void Remove(std::size_t index);
  void Rename(std::size_t index, std::string name);

  // Compiles every set into the compiled file beside the project and saves the project.
  // Compiled: every set written, with its position, length and flag "t"; the project is
  // saved. A set that fails: no set is marked written, and sets and files stay as they
  // were.
  CompileOutcome Compile(SetCompiler& sets);

  // Appends one set at the end of the project file (created when missing) and of the list,
  // leaving the modified mark as it was; false when the file cannot be written, and then
  // nothing changes.
  bool AppendRecord(const InstructionSetRecord& record);

  // The compiled file beside the project, and its size: where the next appended set goes
  // (0 while it does not exist).
  std::string CompiledFile() const;
  std::int64_t CompiledFileEnd() const;
  // Compiles one set onto the end of the compiled file, which must still end at the
  // record's position, and appends its record as AppendRecord does (CompileSetOntoProject).
  // Both files change or neither, so that a record never claims bytes that are not there.
  // On success `bytes` holds the set's compiled bytes; WriteFailed names the compiled file
  // when it no longer ends at the position or cannot be written.
  CompileOutcome AppendCompiledSet(InstructionSetRecord record, SetCompiler& sets, std::vector<std::uint8_t>& bytes);

 private:
  void Changed(bool keep_written);
  std::vector<InstructionSetRecord> Records() const;

  std::string path_;
  std::vector<Set> sets_;
  bool modified_ = false;
};

}  // namespace keytool
