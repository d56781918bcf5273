/*
 * Finds a compiled file and the project beside it, lists the sets that can be run and evaluates
 * one of them on four registers. ListTestSets goes through CheckCompiledFile and then reads the
 * project; EvaluateProjectSet reads the project again and picks the set by its index in it.
 * Failures travel as message text for the user, and an empty message means success.
 */
#include "keytool/test_run.h"

#include <unistd.h>

#include <platform/paths.h>

#include "keytool/error_texts.h"
#include "keytool/evaluator.h"
#include "keytool/file_names.h"
#include "keytool/file_ops.h"
#include "keytool/instruction_list.h"
#include "keytool/int_text.h"
#include "keytool/project_file.h"
#include "keytool/project_pair.h"
#include "keytool/text_edit.h"

namespace keytool {
namespace {

constexpr std::int64_t kBlock = 16;

std::string CurrentFolder() {
  std::string folder(4096, '\0');
  if (!::getcwd(folder.data(), folder.size())) return "./";
  // getcwd ends the path with a NUL; the rest of the buffer must go before the slash is added.
  folder.resize(folder.find('\0'));
  return folder + "/";
}

// The records of the project beside a compiled file; nullopt with the message when it is
// missing, cannot be read or holds no record (empty_text).
std::optional<std::vector<InstructionSetRecord>> ReadTestProject(const std::string& project,
                                                                 const char* empty_text, std::string& message) {
  if (!FileExists(project)) {
    message = "对应的工程文件：" + project + " 不存在，不能进行测试！";
    return std::nullopt;
  }
  auto records = ReadProjectFile(project);
  if (!records)
    message = ReadFailureText(project);
  else if (records->empty())
    message = empty_text;
  // The outcome is read from message, so it must be empty on entry.
  return message.empty() ? records : std::nullopt;
}

}  // namespace

std::string CompiledFileName(std::string_view text) {
  return platform::resolve_in_folder(CurrentFolder(), text);
}

std::string ProjectFileOf(const std::string& compiled_file) {
  // The extension may be in any letter case on disk. If no such file is found, the plain name is
  // returned, so that callers still have one to report.
  const std::string project = ChangeFileExt(compiled_file, ".Zpr");
  const std::string found = FindIgnoringCase(project);
  return found.empty() ? project : found;
}

CompiledFile CheckCompiledFile(std::string_view text) {
  CompiledFile file;
  if (TrimText(text).empty()) {
    file.message = "请输入指令集文件名后，再进行运算操作！";
    return file;
  }
  file.path = CompiledFileName(text);
  // Before the size is read: settling can rename a waiting compiled file into place and so change
  // what is there.
  SettleProjectPair(ProjectFileOf(file.path));
  const auto size = FileSize(file.path);
  if (!size) {
    file.message = "指令集文件不存在，请重新输入！";
    return file;
  }
  file.size = *size;
  return file;
}

// Looks at the end of the range only; the caller checks position and length, as ListTestSets does.
// In a file of 64 bytes, position 16 with length 32 ends at 48 and passes; length 20 ends at 36,
// off a block boundary, and fails.
bool IsRunRange(std::int64_t position, std::int64_t length, std::uint64_t size) {
  const std::int64_t end = position + length;
  return end % kBlock == 0 && end <= static_cast<std::int64_t>(size);
}

TestListing ListTestSets(std::string_view file_name_text) {
  TestListing listing;
  const CompiledFile compiled = CheckCompiledFile(file_name_text);
  if (!compiled.message.empty()) {
    listing.message = compiled.message;
    return listing;
  }
  if (compiled.size == 0 || compiled.size % kBlock != 0) {
    listing.message = "指定的指令集文件格式无效，无法进行测试！";
    return listing;
  }
  const auto records =
      ReadTestProject(ProjectFileOf(compiled.path), "对应的工程文件格式无效，不能进行测试！", listing.message);
  if (!records) return listing;
  for (const InstructionSetRecord& record : *records) {
    const auto position = StrToInt(record.position);
    const auto length = StrToInt(record.length);
    // Only a compiled set can be run: it lies at or after the file's start and holds at
    // least one whole block.
    if (!position || !length || *position < 0 || *length < kBlock ||
        !IsRunRange(*position, *length, compiled.size)) {
      listing.message = "工程文件中位置或长度标识无效，不能进行测试！";
      return listing;
    }
    listing.sets.push_back({record.name, record.position, record.length});
  }
  return listing;
}

// Returns the prompt to show, or nullopt once value is set; on failure value stays as it was.
std::optional<Prompt> ReadRegisterInput(std::string_view text, const char* name, std::uint8_t& value) {
  if (text.empty())
    return Prompt{"提示", std::string("请给") + name + "赋初值！", PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok};
  std::int32_t number = 0;
  // ConvertInt returns 0 for success, otherwise the place of the bad character, which goes into
  // the message.
  if (const std::size_t position = ConvertInt(text, number); position != 0)
    return Prompt{"输入值错误",
                  std::string("你给") + name + "输入的数值中，第" + std::to_string(position) + "位不是有效的数值，请修正！",
                  PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok};
  // Only the low eight bits are kept: 300 becomes 44.
  value = static_cast<std::uint8_t>(number & 0xFF);
  return std::nullopt;
}

Evaluation EvaluateProjectSet(const std::string& project_file, std::size_t index, KeyRegisters inputs) {
  Evaluation evaluation;
  const auto records = ReadTestProject(project_file, "指定的工程文件为空，不能进行测试！", evaluation.message);
  if (!records) return evaluation;
  // An alias for the result's registers: they start as the inputs, and the evaluator is handed
  // these same four.
  KeyRegisters& r = evaluation.registers;
  r = inputs;
  // A project that lost the set since it was listed holds no valid set for it either.
  if (index >= records->size() ||
      EvaluateExpressionList(r[0], r[1], r[2], r[3], CleanExpressionList((*records)[index].expressions)) != 0)
    evaluation.message = "对应的工程文件：" + project_file + " 中的指令集无效，不能进行测试！";
  return evaluation;
}

}  // namespace keytool
