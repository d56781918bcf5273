// Compiling a whole project into its compiled file (.Exp) through the compiler control.
// The compiled file and the project file change together or not at all (project_pair.h),
// so that a .Exp never disagrees with its .zpr.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "keytool/project_file.h"

namespace keytool {

class CompilerControl;

struct CompileOutcome {
  enum class Status { Compiled, SetFailed, WriteFailed };
  Status status = Status::Compiled;
  std::size_t failed_set = 0;    // SetFailed: index of the set in the list, from 0
  std::string compiler_message;  // SetFailed: the compiler's text for its code (UTF-8)
  std::string failed_path;       // WriteFailed: the file that could not be written
};

// Compiles every set in list order under the key codes (8 hexadecimal digits each). On
// success the sets get their positions, lengths and the flag "t", and the compiled file
// and the project file are both replaced. Otherwise the records and both files stay as
// they were. Holds the project meanwhile (ProjectBusy: another process does).
CompileOutcome CompileProject(std::vector<InstructionSetRecord>& records, CompilerControl& compiler,
                              const std::string& d_HKey, const std::string& d_LKey,
                              const std::string& project_path);

// "第" + (index + 1) + "行不能通过编译，原因：" + message
std::string CompileFailureText(std::size_t index, const std::string& compiler_message);
// "操作文件出错，不能保存到文件：" + path
std::string SaveFailureText(const std::string& path);
// The question before a compile that replaces the sets of a compiled file: they get new
// bytes, so code generated for them that checks the compiled file must be generated again.
std::string RecompileQuestionText(const std::string& compiled_path);

}  // namespace keytool
