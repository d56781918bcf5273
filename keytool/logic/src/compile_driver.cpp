/*
 * Compiles instruction sets to bytes and writes the compiled file together with the project file
 * that describes it. CompileProject builds the bytes of all sets anew, while CompileSetOntoProject
 * appends one set to the bytes already on disk. Both take a ProjectLock before they touch the
 * files and work on copies, so the caller's records change only once both files are written.
 * SetCompiler does the compiling step for both.
 */
#include "keytool/compile_driver.h"

#include <utility>

#include "keytool/compiler_control.h"
#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/key_routines.h"
#include "keytool/project_lock.h"
#include "keytool/project_pair.h"
#include "keytool/result_codes.h"
#include "platform/file_io.h"

namespace keytool {
namespace {

CompileOutcome WriteFailed(const std::string& path) {
  CompileOutcome outcome;
  outcome.status = CompileOutcome::Status::WriteFailed;
  outcome.failed_path = path;
  return outcome;
}

CompileOutcome NotCompiled(std::size_t index, int code, SetCompiler& sets) {
  CompileOutcome outcome;
  // A missing master key concerns no single set, so this outcome carries neither a set index nor a
  // compiler message.
  if (code == kNoMasterKey) {
    outcome.status = CompileOutcome::Status::NoMasterKey;
    return outcome;
  }
  outcome.status = CompileOutcome::Status::SetFailed;
  outcome.failed_set = index;
  outcome.compiler_code = code;
  outcome.compiler_message = sets.CompilerMessage(code);
  return outcome;
}

// Both files of the project, or neither; the outcome names the one that failed.
CompileOutcome WritePair(const std::string& project_path, const std::string& project, const std::string& compiled) {
  switch (ReplaceProjectPair(project_path, project, compiled)) {
    case PairWrite::CompiledFileFailed:
      return WriteFailed(CompiledFilePath(project_path));
    case PairWrite::ProjectFileFailed:
      return WriteFailed(project_path);
    case PairWrite::Written:
      break;
  }
  return {};
}

}  // namespace

SetCompiler::SetCompiler(CompilerControl& compiler, MasterKeyControl* master, const std::string& code1,
                         const std::string& code2)
    : compiler_(compiler), master_(master), code1_(Utf8ToGbk(code1)), code2_(Utf8ToGbk(code2)) {}

bool SetCompiler::MasterKeyAnswers() {
  // The key is asked once and the answer is kept for the life of this object, a negative one too.
  // A null master counts as no answer.
  if (!master_key_answers_) master_key_answers_ = master_ && master_->Version() == kMasterKeyVersion;
  return *master_key_answers_;
}

// Appends the set's bytes to compiled and records where they lie. With 40 bytes already there and
// a set of 24, position becomes "40", length "24", and the next set starts at 64. On a nonzero
// return neither set nor compiled has changed.
int SetCompiler::CompileInto(InstructionSetRecord& set, std::string& compiled) {
  if (!MasterKeyAnswers()) return kNoMasterKey;
  const std::int16_t length = compiler_.mycount(set.expressions);
  // A negative count is itself the error code, and nothing is enciphered then. The bytes are
  // fetched with GetData only after Enc_UseCode_2 has returned 0.
  const std::int16_t code = length < 0 ? length : compiler_.Enc_UseCode_2(set.expressions, code1_, code2_, length);
  if (code != 0) return code;
  set.position = std::to_string(compiled.size());
  set.length = std::to_string(length);
  for (int i = 0; i < length; ++i) compiled += static_cast<char>(compiler_.GetData(i) & 0xFF);
  return 0;
}

std::string SetCompiler::CompilerMessage(int code) {
  return compiler_.GetErrorMessage(static_cast<std::int16_t>(code));
}

CompileOutcome CompileProject(std::vector<InstructionSetRecord>& records, SetCompiler& sets,
                              const std::string& project_path) {
  const ProjectLock lock(project_path);
  std::vector<InstructionSetRecord> compiled = records;
  std::string bytes;
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    // The first set that fails ends the run before any file is touched.
    if (const int code = sets.CompileInto(compiled[i], bytes); code != 0) return NotCompiled(i, code, sets);
    // Made as a string first: assigning the literal here makes gcc -O3 warn (-Wrestrict)
    // about the standard library's copy.
    compiled[i].flag = std::string("t");
  }

  // The attributes are cleared only after every set has compiled; a project file that does not
  // exist yet needs no clearing.
  if (FileExists(project_path) && !ClearFileAttributes(project_path)) return WriteFailed(project_path);
  CompileOutcome outcome = WritePair(project_path, EncodeProject(compiled), bytes);
  if (outcome.status == CompileOutcome::Status::Compiled) records = std::move(compiled);
  return outcome;
}

CompileOutcome CompileSetOntoProject(InstructionSetRecord& record, SetCompiler& sets,
                                     const std::string& project_path, std::vector<std::uint8_t>& bytes) {
  const ProjectLock lock(project_path);
  namespace files = platform::files;
  const std::string compiled_path = CompiledFilePath(project_path);
  // The size on disk must match record.position as decimal text: "64" is accepted only while the
  // file holds 64 bytes. With another size the set would land at an offset other than the one
  // recorded.
  const files::FileContent old = files::read_whole_file(compiled_path);
  // The set goes where the record says, which is where the file ended when it was named.
  if (old.status == files::ReadStatus::Failed || std::to_string(old.bytes.size()) != record.position)
    return WriteFailed(compiled_path);
  InstructionSetRecord compiled_record = record;
  std::string grown = old.bytes;
  // The set is compiled onto a copy of the old bytes, so its position comes out as the old size. A
  // failure is reported with index 0, as there is just this one set.
  if (const int code = sets.CompileInto(compiled_record, grown); code != 0) return NotCompiled(0, code, sets);
  const std::optional<std::string> project = ProjectWithRecord(project_path, compiled_record);
  if (!project) return WriteFailed(project_path);
  CompileOutcome outcome = WritePair(project_path, *project, grown);
  if (outcome.status != CompileOutcome::Status::Compiled) return outcome;
  record = std::move(compiled_record);
  // The caller gets only the new set's bytes: grown begins with the old content, so they start at
  // its old size.
  bytes.assign(grown.begin() + static_cast<std::ptrdiff_t>(old.bytes.size()), grown.end());
  return outcome;
}

std::string CompileFailureText(std::size_t index, const std::string& compiler_message) {
  // The index counts from 0, the message from 1: index 0 is shown as "第1行".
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
