#include "keytool/compile_driver.h"

#include "keytool/compiler_control.h"
#include "keytool/file_ops.h"
#include "keytool/project_lock.h"
#include "keytool/project_pair.h"

namespace keytool {
namespace {

CompileOutcome WriteFailed(const std::string& path) {
  CompileOutcome outcome;
  outcome.status = CompileOutcome::Status::WriteFailed;
  outcome.failed_path = path;
  return outcome;
}

}  // namespace

CompileOutcome CompileProject(std::vector<InstructionSetRecord>& records, CompilerControl& compiler,
                              const std::string& d_HKey, const std::string& d_LKey,
                              const std::string& project_path) {
  const ProjectLock lock(project_path);
  std::vector<InstructionSetRecord> compiled = records;
  std::string bytes;
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    InstructionSetRecord& set = compiled[i];
    const int len = compiler.mycount(set.expressions);
    const int code = len < 0 ? len : compiler.Enc_UseCode_2(set.expressions, d_HKey, d_LKey, len);
    if (code != 0) {
      CompileOutcome outcome;
      outcome.status = CompileOutcome::Status::SetFailed;
      outcome.failed_set = i;
      outcome.compiler_message = compiler.GetErrorMessage(static_cast<std::int16_t>(code));
      return outcome;
    }
    set.position = std::to_string(bytes.size());
    for (int j = 0; j < len; ++j) bytes += static_cast<char>(compiler.GetData(j) & 0xFF);
    set.length = std::to_string(len);
    // Made as a string first: assigning the literal here makes gcc -O3 warn (-Wrestrict)
    // about the standard library's copy.
    set.flag = std::string("t");
  }

  if (FileExists(project_path) && !ClearFileAttributes(project_path)) return WriteFailed(project_path);
  switch (ReplaceProjectPair(project_path, EncodeProject(compiled), bytes)) {
    case PairWrite::CompiledFileFailed:
      return WriteFailed(CompiledFilePath(project_path));
    case PairWrite::ProjectFileFailed:
      return WriteFailed(project_path);
    case PairWrite::Written:
      break;
  }
  records = std::move(compiled);
  return {};
}

std::string CompileFailureText(std::size_t index, const std::string& compiler_message) {
  return "第" + std::to_string(index + 1) + "行不能通过编译，原因：" + compiler_message;
}

std::string SaveFailureText(const std::string& path) {
  return "操作文件出错，不能保存到文件：" + path;
}

std::string RecompileQuestionText(const std::string& compiled_path) {
  return "加密文件：“" + compiled_path +
         "”中已有编译好的指令集。重新编译后这些指令集的字节都会改变，"
         "为它们生成的、检查加密文件是否被改动的代码必须重新生成！\r\r要继续编译吗？";
}

}  // namespace keytool
