// Compiling instruction sets into a project through the master key: the one way a set gets
// its compiled bytes, for the compile of a whole project and for each set that the code
// generator adds. The compiled file (.Exp) and the project file change together or not at
// all (project_pair.h), so that a .Exp never disagrees with its .zpr.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keytool/project_file.h"

namespace keytool {

class CompilerControl;
class MasterKeyControl;

// The compiler and the master key under one custom key.
class SetCompiler {
 public:
  // code1 and code2: the custom key's codes as the page shows them (8 hexadecimal digits
  // each). master may be null: a master-key control that could not be made.
  SetCompiler(CompilerControl& compiler, MasterKeyControl* master, const std::string& code1,
              const std::string& code2);

  // Whether the master key answers with its version (17), the one that compiles sets. It is
  // asked once; later calls give the same answer.
  bool MasterKeyAnswers();

  // Compiles one set onto the end of `compiled`, the compiled file's content: the compiler
  // counts it, the master key enciphers it under the key's codes, and its bytes are fetched
  // and appended; the record gets their position and length. 0, kNoMasterKey
  // (result_codes.h) when MasterKeyAnswers is false, or the compiler's code; then the
  // record and `compiled` stay as they were.
  int CompileInto(InstructionSetRecord& set, std::string& compiled);

  // The compiler's text for one of its codes (UTF-8).
  std::string CompilerMessage(int code);

 private:
  CompilerControl& compiler_;
  MasterKeyControl* master_;
  std::string code1_, code2_;  // GBK, as the compiler takes texts
  std::optional<bool> master_key_answers_;
};

struct CompileOutcome {
  enum class Status { Compiled, NoMasterKey, SetFailed, WriteFailed };
  Status status = Status::Compiled;
  std::size_t failed_set = 0;    // SetFailed: index of the set in the list, from 0
  int compiler_code = 0;         // SetFailed: the compiler's code
  std::string compiler_message;  // SetFailed: the compiler's text for its code (UTF-8)
  std::string failed_path;       // WriteFailed: the file that could not be written
};

// Compiles every set in list order. On success the sets get their positions, lengths and
// the flag "t", and the compiled file and the project file are both replaced. Otherwise
// the records and both files stay as they were. Holds the project meanwhile (ProjectBusy:
// another process does, or the lock cannot be taken).
CompileOutcome CompileProject(std::vector<InstructionSetRecord>& records, SetCompiler& sets,
                              const std::string& project_path);

// Compiles one set onto the end of the project's compiled file, which must still end at the
// record's position, and appends the record to the project file as it lies on disk: both
// files change or neither. On success the record has its position and length and `bytes`
// the set's compiled bytes. Holds the project meanwhile, as CompileProject does.
CompileOutcome CompileSetOntoProject(InstructionSetRecord& record, SetCompiler& sets,
                                     const std::string& project_path, std::vector<std::uint8_t>& bytes);

// "第" + (index + 1) + "行不能通过编译，原因：" + message
std::string CompileFailureText(std::size_t index, const std::string& compiler_message);
// "操作文件出错，不能保存到文件：" + path
std::string SaveFailureText(const std::string& path);
// The question before a compile that replaces the sets of a compiled file: they get new
// bytes, so code generated for them that checks the compiled file must be generated again.
std::string RecompileQuestionText(const std::string& compiled_path);

}  // namespace keytool
