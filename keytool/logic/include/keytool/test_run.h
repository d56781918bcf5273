// The test page's rules: which compiled file is meant, the listing of its sets from the
// project file beside it, the inputs of a run and the software evaluation of the set run.
// Paths are file-system bytes; messages UTF-8; set texts GBK, as the project holds them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keytool/key_access.h"
#include "keytool/prompt.h"

namespace keytool {

// The block limit of a test run.
inline constexpr std::int32_t kTestRunBlockLimit = 2000;

// The compiled file that the file-name field names, made absolute against the current
// folder, so that the existence check and the run see one file.
std::string CompiledFileName(std::string_view text);
// The project file of a compiled file: its extension replaced by ".Zpr", found in its
// folder without regard to case.
std::string ProjectFileOf(const std::string& compiled_file);

// The compiled file of the field's text and its size, or the message that refuses it
// (an empty field, a missing file).
struct CompiledFile {
  std::string path;
  std::uint64_t size = 0;
  std::string message;
};
CompiledFile CheckCompiledFile(std::string_view text);

struct TestSet {
  std::string name;
  std::string position;  // as the record holds them
  std::string length;
};
// The sets of the compiled file that the field names, in record order, up to the first
// record that is refused. message tells why the listing stopped; empty when it did not.
struct TestListing {
  std::vector<TestSet> sets;
  std::string message;
};
TestListing ListTestSets(std::string_view file_name_text);

// True when a run of length bytes at position stays inside a compiled file of size bytes
// and ends on a whole block.
bool IsRunRange(std::int64_t position, std::int64_t length, std::uint64_t size);

// The input of register name ("A" to "D"): its low 8 bits, or the box that refuses it.
std::optional<Prompt> ReadRegisterInput(std::string_view text, const char* name, std::uint8_t& value);

// The software evaluation of set index of the project on inputs, or the message that
// tells why there is none.
struct Evaluation {
  KeyRegisters registers{};
  std::string message;
};
Evaluation EvaluateProjectSet(const std::string& project_file, std::size_t index, KeyRegisters inputs);

}  // namespace keytool
