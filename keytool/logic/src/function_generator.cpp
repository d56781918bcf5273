// Generating one function: the template's kind decides between a module, a body taken as
// it is, and a compiled kind, whose new set is named, compiled and added to the project
// before the template is filled with it.
#include <filesystem>
#include <system_error>

#include "keytool/code_generator.h"
#include "keytool/code_template.h"
#include "keytool/compile_driver.h"
#include "keytool/compiler_control.h"
#include "keytool/error_texts.h"
#include "keytool/expression_translator.h"
#include "keytool/file_names.h"
#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/instruction_pairs.h"
#include "keytool/java_code.h"
#include "keytool/key_routines.h"
#include "keytool/project_document.h"
#include "keytool/project_lock.h"
#include "keytool/prompt.h"
#include "keytool/text_edit.h"
#include "keytool/text_lines.h"
#include "generator_common.h"

namespace keytool {
namespace {

// Compared with the first character of Exp= after upper-casing, so a template may use either case.
constexpr std::string_view kFunctionKinds = "&+-AFIMXZ|";

// Whether out names one of the files that make up the template or the language, which
// generated code must never replace.
bool IsProtectedFile(const std::string& out, const std::string& functionFile, const LanguageFiles& language) {
  namespace fs = std::filesystem;
  // A template's Ext= can lead back to one of these: with Ext=h the output for Foo.txt would be
  // Foo.h.
  const std::string guarded[] = {functionFile,
                                 ChangeFileExt(functionFile, ".des"),
                                 ChangeFileExt(functionFile, ".smp"),
                                 ChangeFileExt(functionFile, ".h"),
                                 language.function_sel_file,
                                 language.code_snippet_file};
  // Normalised paths are compared as text, which also works for files that do not exist;
  // fs::equivalent adds those reached by another name, such as a link. The error argument keeps it
  // from throwing when a file is missing, which then counts as no match.
  const fs::path target = fs::absolute(fs::path(out)).lexically_normal();
  for (const std::string& file : guarded) {
    std::error_code error;
    if (fs::absolute(fs::path(file)).lexically_normal() == target || fs::equivalent(out, file, error)) return true;
  }
  return false;
}

}  // namespace

CodeGenerator::CodeGenerator(const GeneratorServices& services, GeneratorInput input)
    : services_(services), input_(std::move(input)) {}

std::string CodeGenerator::CompiledName() const { return ExtractFileName(services_.project.CompiledFile()); }

// Kind A uses one fixed list for both sides; the other kinds draw a new pair each time. The key
// list is the one that gets compiled, the soft list the one that is translated into source code.
void CodeGenerator::DrawSetPair(char kind, std::string& keyList, std::string& softList) {
  if (ToUpperAscii(kind) == 'A')
    keyList = softList = kFixedSet;
  else
    GenerateInstructionSets(kind, keyList, softList, services_.random);
}

// Needs the set already compiled, since its position and bytes go into the generated code along
// with the name of the compiled file. The soft list is translated once and then worked into the
// two variants that the template takes.
std::string CodeGenerator::FillSoftSide(const std::string& templateFile, const std::string& softList,
                                        const std::string& keyList, const GeneratedSet& set) const {
  const std::string softCode = TranslateExpressionList(softList, input_.language.code_snippet_file);
  CompiledTemplateValues values;
  FillCalculatePlaceholders(softCode, templateFile, values.variant1, values.variant2);
  values.key_list = keyList;
  values.compiled_name = NameInCode(input_.language, CompiledName());
  values.position = set.position;
  values.bytes = set.bytes;
  return FillCompiledTemplate(templateFile, values);
}

// The template is checked for being found, readable and of a known kind, in that order, so that
// the message names the first cause.
void CodeGenerator::GenerateFunction() {
  GeneratorView& view = services_.view;
  UserPrompt& prompt = view.Prompt();
  const std::string listedFile = FunctionFileOf(input_.language, input_.function);
  // The file on disk may be spelled in another letter case than the function's name, which matters
  // on a case-sensitive file system.
  const std::string functionFile = FindIgnoringCase(listedFile);
  if (functionFile.empty()) {
    ShowWarning(prompt, "找不到函数对应的文件：" + listedFile);
    return;
  }
  // A template that cannot be read says so, rather than that it has no kind.
  if (!ReadTextLines(functionFile)) {
    ShowWarning(prompt, ReadFailureText(functionFile));
    return;
  }
  const std::string sampleFile = ChangeFileExt(functionFile, ".smp");
  const std::string kind = RemoveBlanks(ReadTemplateValue(functionFile, "Exp="));
  if (kind.empty() || kFunctionKinds.find(ToUpperAscii(kind[0])) == std::string_view::npos) {
    ShowWarning(prompt, "文件“" + functionFile + "”缺少标志字符！");
    return;
  }
  const std::string ext = ReadTemplateValue(functionFile, "Ext=");
  const std::string note = ReadTemplateValue(functionFile, "Mgs=");
  const char k = ToUpperAscii(kind[0]);

  if (k == 'M' || k == 'X') {
    const int code = k == 'M' ? GenerateModule(functionFile) : GenerateLimitedModule(functionFile);
    if (code != 0) ShowError(prompt, code);
    return;
  }

  std::string code;
  if (k == 'I') {
    code = TrimText(TemplateBody(functionFile));
    view.ShowCode(code);
    if (FileExists(sampleFile)) view.ShowSample(SampleText(sampleFile));
  } else {
    std::string keyList, softList;
    DrawSetPair(kind[0], keyList, softList);
    GeneratedSet set;
    // Has to come before FillSoftSide, which needs the position and bytes. Once it succeeds the
    // set is in the project, whatever becomes of the code afterwards.
    if (!CompileGeneratedExpression(keyList, set)) return;
    const std::string body = FillSoftSide(functionFile, softList, keyList, set);
    view.ShowCode("");
    view.ShowSample("");
    view.ShowKeyList(keyList);
    code = TrimText(body);
    view.ShowCode(code);
    if (!FileExists(sampleFile)) {
      view.ShowSample("//生成的加密文件为：“" + ChangeFileExt(CompiledName(), "") + ".Exp”。\r\n" +
                      std::string(62, '/') + "\r\n//警告：找不到对应的示例文件：“" + sampleFile + "”。");
      return;
    }
    // @2 takes the compiled file's name as it is, @3 the same name with its backslashes escaped
    // first.
    std::string sample =
        ReplaceText(SampleText(sampleFile), "@2", NameInCode(input_.language, CompiledName()), Case::Exact);
    view.ShowSample(
        ReplaceText(sample, "@3", NameInCode(input_.language, EscapeBackslashes(CompiledName())), Case::Exact));
  }
  if (!ext.empty()) SaveFunctionCode(functionFile, ext, note, code);
}

void CodeGenerator::SaveFunctionCode(const std::string& functionFile, const std::string& ext,
                                     const std::string& note, const std::string& code) {
  UserPrompt& prompt = services_.view.Prompt();
  const std::string outFile = ChangeFileExt(functionFile, "." + ext);
  // The order matters: protected files are ruled out before MakeFileWritable changes permissions
  // and WriteTextLines replaces the content. A failure of any of the three ends in the same
  // message.
  if (!IsProtectedFile(outFile, functionFile, input_.language) && MakeFileWritable(outFile) &&
      WriteTextLines(outFile, code)) {
    ShowInformation(prompt, "提示", "代码已保存在“" + outFile + "”文件中。" + note);
    return;
  }
  ShowCodeSaveError(prompt, outFile);
}

// Asks, checks, compiles and appends, in an order that leaves the project untouched until the last
// step: a refusal, a cancelled dialog or a compile error returns false with nothing added. On
// true, set holds the compiled bytes and the offset they were appended at.
bool CodeGenerator::CompileGeneratedExpression(const std::string& expression, GeneratedSet& set) {
  GeneratorView& view = services_.view;
  UserPrompt& prompt = view.Prompt();
  if (TrimText(expression).empty()) {
    ShowInformation(prompt, "提示", "请生成运算表达式后，再进行操作！");
    return false;
  }
  if (prompt.Ask({"提示", kConfirmKeyText, PromptIcon::Information, PromptButtons::OkCancel, PromptAnswer::Ok}) !=
      PromptAnswer::Ok)
    return false;
  // Each half of the key needs at least 8 characters after trimming, which makes up the 16 that
  // the message speaks of.
  if (TrimText(input_.code1).size() < 8 || TrimText(input_.code2).size() < 8) {
    ShowWarning(prompt, "密匙错误：错误原因是你还未选择密匙或自定义的密匙码不足16位。请重新选择密匙！");
    return false;
  }
  // A negative count is an error code, kept until the compile step below reports it.
  const std::int16_t length = services_.compiler.mycount(expression);
  // The new set goes to the current end of the compiled file, so this one offset is checked for
  // the chosen language, shown in the naming dialog, stored in the record and used for the append.
  const std::int64_t position = services_.project.CompiledFileEnd();
  if (const int code = CheckSetPosition(input_.language, position); code != 0) {
    ShowError(prompt, code);
    return false;
  }
  const std::optional<SetNaming> naming =
      view.NameSet({input_.function, "于" + view.TimeText(), expression, position, length});
  if (!naming) return false;
  if (services_.master_key.Version() != kMasterKeyVersion) {
    ShowError(prompt, -10192);
    return false;
  }
  // A failed count takes the place of the compile result, so EncipherSet never gets a negative
  // length and both failures share one message.
  const std::int16_t code = length < 0 ? length : EncipherSet(expression, length, set);
  if (code != 0) {
    ShowWarning(prompt, "加密运算指令集不能通过编译，原因：" + services_.compiler.GetErrorMessage(code));
    return false;
  }
  set.position = position;
  // The dialog's name and remark are converted from UTF-8 to GBK for the record; position and
  // length are stored as decimal text.
  const InstructionSetRecord record{Utf8ToGbk(naming->name), expression, std::to_string(position),
                                    std::to_string(length), Utf8ToGbk(naming->remark), "f"};
  // Being a named object, the lock lives until the function returns and so spans the append. It is
  // created only now, after the confirmation and naming dialogs have closed.
  const ProjectLock lock(services_.project.Path());
  switch (services_.project.AppendCompiledSet(record, position, set.bytes)) {
    case ProjectDocument::AppendSetResult::Appended:
      return true;
    case ProjectDocument::AppendSetResult::CompiledFileFailed:
      ShowWarning(prompt, SaveFailureText(services_.project.CompiledFile()));
      return false;
    case ProjectDocument::AppendSetResult::ProjectFileFailed:
      ShowWarning(prompt, SaveFailureText(services_.project.Path()));
      return false;
  }
  return false;
}

}  // namespace keytool
