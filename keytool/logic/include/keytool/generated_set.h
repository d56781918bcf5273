// Adding one generated instruction set to a project: its compiled bytes at the end of the
// compiled file (.Exp) and its record at the end of the project file (.zpr), together or
// not at all, so that a record never claims bytes that are not there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keytool/project_file.h"

namespace keytool {

enum class AppendSetResult {
  Appended,
  CompiledFileFailed,  // the compiled file is not `position` bytes long, or cannot be written
  ProjectFileFailed,   // the project file cannot be written; the compiled file is as it was
};

// The size of the compiled file, where the next set goes; 0 when it does not exist.
std::int64_t CompiledFileEnd(const std::string& compiled_file);

AppendSetResult AppendCompiledSet(const std::string& project_file, const std::string& compiled_file,
                                  std::int64_t position, const std::vector<std::uint8_t>& bytes,
                                  const InstructionSetRecord& record);

}  // namespace keytool
