// Modules: every line "#name#" of a module template names a snippet of the language
// folder, whose filled body takes the line's place; every compiled snippet brings a new
// set into the project.
#include <optional>

#include "generator_common.h"
#include "keytool/code_generator.h"
#include "keytool/code_template.h"
#include "keytool/compile_driver.h"
#include "keytool/compiler_control.h"
#include "keytool/error_texts.h"
#include "keytool/file_names.h"
#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/java_code.h"
#include "keytool/key_routines.h"
#include "keytool/key_text.h"
#include "keytool/project_document.h"
#include "keytool/project_lock.h"
#include "keytool/prompt.h"
#include "keytool/text_edit.h"
#include "keytool/text_lines.h"
#include "platform/file_io.h"

namespace keytool {
namespace {

// First letters allowed in a snippet's Exp= value, in either case; anything else ends the assembly
// with -1103.
constexpr std::string_view kSnippetKinds = "&+-AFIZ|";
constexpr const char* kClassPlaceholder = "@BmClass";
// A failure whose message has been shown: the module ends with result 0, as it does after
// key codes that are no key codes.
constexpr int kMessageShown = 1;

int ModuleResult(int code) { return code == kMessageShown ? 0 : code; }

// The text between the enclosing quote characters, a doubled quote inside standing for one.
std::string ExtractQuoted(const std::string& text, char quote) {
  // Starts after the first character without looking at it, so text must begin with the quote.
  // "#a##b#" gives "a#b", and without a closing quote the rest of the text is taken.
  std::string result;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != quote) {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      result += quote;
      ++i;
    } else {
      break;
    }
  }
  return result;
}

bool IsSnippetLine(const std::string& line) {
  return line.size() >= 3 && line.front() == '#' && line.back() == '#';
}

}  // namespace

void ShowCodeSaveError(UserPrompt& prompt, const std::string& file) {
  prompt.Ask({"错误", "操作文件出错，代码不能保存在“" + file + "”文件中！", PromptIcon::Error, PromptButtons::Ok,
              PromptAnswer::Ok});
}

// Returns the lines joined with CR LF, with none after the last; an unreadable file gives empty
// text.
std::string SampleText(const std::string& file) {
  const std::optional<std::vector<std::string>> lines = ReadTextLines(file);
  if (!lines) return {};
  std::string text;
  for (std::size_t i = 0; i < lines->size(); ++i) text += (i ? "\r\n" : "") + (*lines)[i];
  return text;
}

// Encrypts through the compiler object, which holds the result until GetData fetches it byte by
// byte. set is changed only on success, and its position is left to the caller.
std::int16_t CodeGenerator::EncipherSet(const std::string& expression, std::int16_t length, GeneratedSet& set) {
  CompilerControl& compiler = services_.compiler;
  const std::int16_t code =
      compiler.Enc_UseCode_2(expression, Utf8ToGbk(input_.code1), Utf8ToGbk(input_.code2), length);
  if (code != 0) return code;
  set.length = length;
  set.bytes.clear();
  for (int i = 0; i < length; ++i) set.bytes.push_back(static_cast<std::uint8_t>(compiler.GetData(i) & 0xFF));
  return 0;
}

// Compiles one expression and adds it to the project under name. The checks that can refuse come
// first, and the project is appended to only after encryption has worked. Returns 0, an error
// code, or kMessageShown when the warning has already been on screen.
int CodeGenerator::CompileModuleExpression(const std::string& expression, const std::string& name,
                                           GeneratedSet& set) {
  if (TrimText(expression).empty()) return -1046;
  const std::int16_t length = services_.compiler.mycount(expression);
  // The new set starts where the compiled file ends now; the same position goes into the record
  // and into set.
  const std::int64_t position = services_.project.CompiledFileEnd();
  // Only Java can fail here, as CheckSetPosition returns 0 for other languages.
  if (const int code = CheckSetPosition(input_.language, position); code != 0) return code;
  const InstructionSetRecord record{Utf8ToGbk(name), expression, std::to_string(position), std::to_string(length),
                                    Utf8ToGbk("于" + services_.view.TimeText()), "f"};
  // Without a master key the module says so, as a single function does.
  if (services_.master_key.Version() != kMasterKeyVersion) return -10192;
  // A negative length is itself the error code from mycount, so encryption is skipped and the code
  // returned.
  const std::int16_t code = length < 0 ? length : EncipherSet(expression, length, set);
  if (code != 0) return code;
  set.position = position;
  const ProjectLock lock(services_.project.Path());
  switch (services_.project.AppendCompiledSet(record, position, set.bytes)) {
    case ProjectDocument::AppendSetResult::Appended:
      return 0;
    case ProjectDocument::AppendSetResult::CompiledFileFailed:
      ShowWarning(services_.view.Prompt(), SaveFailureText(services_.project.CompiledFile()));
      return kMessageShown;
    case ProjectDocument::AppendSetResult::ProjectFileFailed:
      break;
  }
  return -1104;
}

// False means that the user cancelled or that a code is not eight hex digits. With && a message
// appears for the first bad code only.
bool CodeGenerator::ConfirmModuleKey() {
  UserPrompt& prompt = services_.view.Prompt();
  if (prompt.Ask({"提示", kConfirmKeyText, PromptIcon::Information, PromptButtons::OkCancel, PromptAnswer::Ok}) !=
      PromptAnswer::Ok)
    return false;
  return IsHexString(input_.code1, 8, &prompt) && IsHexString(input_.code2, 8, &prompt);
}

// Starts from the trimmed template body and replaces its snippet lines in file order. The names
// come from the template's raw lines, while the replacements go into module. Sets compiled before
// a failure stay in the project, as nothing here takes them back.
int CodeGenerator::AssembleModule(const std::string& templateFile, std::string& module) {
  module = TrimText(TemplateBody(templateFile));
  const std::optional<std::vector<std::string>> lines = ReadTextLines(templateFile);
  if (!lines) return 0;
  for (const std::string& raw : *lines) {
    const std::string line = TrimText(raw);
    if (!IsSnippetLine(line)) continue;
    const std::string name = ExtractQuoted(line, '#');
    // The folder and the name are joined without a separator, so language_dir must end with one.
    const std::string snippet = FindIgnoringCase(input_.language.language_dir + name + ".txt");
    if (snippet.empty()) return -1102;
    // The lines are not used; this read only tells an unreadable file from one with a bad Exp=
    // value.
    if (!ReadTextLines(snippet)) {
      ShowWarning(services_.view.Prompt(), ReadFailureText(snippet));
      return kMessageShown;
    }
    const std::string kind = ReadTemplateValue(snippet, "Exp=");
    if (kind.empty() || kSnippetKinds.find(ToUpperAscii(kind[0])) == std::string_view::npos) return -1103;
    // For a line "#Abc#", the template value Statement_Abc= supplies the text for $Abc$ in the
    // module; with no value the marks stay.
    const std::string statement = ReadTemplateValue(templateFile, "Statement_" + name + "=");
    if (!statement.empty()) module = ReplaceText(module, "$" + name + "$", statement, Case::Ignore);

    const char k = ToUpperAscii(kind[0]);
    if (k == 'I') {
      module = ReplaceText(module, line, TemplateBody(snippet), Case::Ignore);
      continue;
    }
    std::string keyList, softList;
    // Only keyList is compiled into a set, but both lists go to FillSoftSide. kind[0] is passed in
    // the case it was written in, unlike k.
    DrawSetPair(kind[0], keyList, softList);
    GeneratedSet set;
    if (const int code = CompileModuleExpression(keyList, name, set); code != 0) return code;
    module = ReplaceText(module, line, FillSoftSide(snippet, softList, keyList, set), Case::Ignore);
  }
  return 0;
}

// A value such as "Unit.pas" gives a filter for *.pas, the default suffix "pas" and itself as the
// proposed name. A value without an extension is passed over and "Tarvel" is proposed.
ModuleFileRequest CodeGenerator::ModuleSaveRequest(const std::string& templateFile) const {
  const std::string value = ReadTemplateValue(templateFile, "ModuleFileName=");
  const std::string ext = ExtractFileExt(value);
  ModuleFileRequest request;
  request.title = "将加密单元文件保存为";
  request.folder = input_.language.language_dir;
  if (!ext.empty()) {
    request.filter = "加密单元文件(*" + ext + ");;所有文件(*.*)";
    request.default_suffix = ext.substr(1);
    request.file_name = value;
  } else {
    request.filter = "所有文件(*.*)";
    request.file_name = "Tarvel";
  }
  return request;
}

bool CodeGenerator::WriteModuleFile(const std::string& file, const std::string& text) {
  if (WriteTextLines(file, text)) return true;
  ShowCodeSaveError(services_.view.Prompt(), file);
  return false;
}

// A yes does nothing when the notes file does not exist.
void CodeGenerator::OfferNotes(const std::string& question, const std::string& notesFile) {
  const PromptAnswer answer = services_.view.Prompt().Ask(
      {"提示", question, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
  if (answer == PromptAnswer::Yes && FileExists(notesFile)) services_.view.OpenNotes(notesFile);
}

// Confirms the codes, assembles the module, shows it and only then offers to save it. Sample and
// notes lie beside the template: "x.txt" goes with "x.smp" and "x.des". Cancelling gives 0, just
// as success does.
int CodeGenerator::GenerateModule(const std::string& templateFile) {
  GeneratorView& view = services_.view;
  const std::string sampleFile = ChangeFileExt(templateFile, ".smp");
  const std::string notesFile = ChangeFileExt(templateFile, ".des");
  if (!ConfirmModuleKey()) return 0;
  std::string module;
  if (const int code = AssembleModule(templateFile, module); code != 0) return ModuleResult(code);
  const std::string text = TrimText(module);
  view.ShowCode(text);
  if (FileExists(sampleFile)) view.ShowSample(SampleText(sampleFile));

  const PromptAnswer save = view.Prompt().Ask(
      {"提示", "已成功生成加密单元代码！\r\r推荐将其保存为文件，以备应用程序工程调用，\r\r要将其保存为文件吗？",
       PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
  if (save != PromptAnswer::Yes) return 0;
  const std::string file = view.ChooseModuleFile(ModuleSaveRequest(templateFile));
  if (file.empty() || !WriteModuleFile(file, text)) return 0;
  OfferNotes("已成功将加密单元保存到：“" + file + "”文件中！\r\r要显示相关的使用说明吗？", notesFile);
  return 0;
}

// Unlike GenerateModule, asks for the file before assembling, because the class name comes from
// it; cancelling there leaves the project unchanged. It can also fill a header from the .h file
// beside the template, and that header is written before the module.
int CodeGenerator::GenerateLimitedModule(const std::string& templateFile) {
  GeneratorView& view = services_.view;
  const std::string headerTemplate = ChangeFileExt(templateFile, ".h");
  const std::string sampleFile = ChangeFileExt(templateFile, ".smp");
  const std::string notesFile = ChangeFileExt(templateFile, ".des");
  if (!ConfirmModuleKey()) return 0;
  const std::string chosen = view.ChooseModuleFile(ModuleSaveRequest(templateFile));
  if (chosen.empty()) return 0;
  // A file "MyUnit.java" gives the class name MyUnit; in Java, characters outside ASCII become
  // escapes.
  const std::string className = NameInCode(input_.language, ChangeFileExt(ExtractFileName(chosen), ""));

  std::string module;
  if (const int code = AssembleModule(templateFile, module); code != 0) return ModuleResult(code);
  // The name goes in after assembly, so placeholders that came from snippets are in reach as well.
  const std::string text = TrimText(ReplaceText(module, kClassPlaceholder, className, Case::Ignore));
  view.ShowCode(text);

  const std::string headerExt = ReadTemplateValue(templateFile, "HFileExt=");
  // The limit counts GBK bytes; an extension of 10 bytes or more is treated as if there were none.
  if (!headerExt.empty() && Utf8ToGbk(headerExt).size() < 10) {
    const std::string headerFile = ChangeFileExt(chosen, headerExt);
    // A missing header template ends the work here, after the code was shown but before any file
    // is written.
    const std::string headerFound = FindIgnoringCase(headerTemplate);
    if (headerFound.empty()) {
      ShowWarning(view.Prompt(), "文件“" + headerTemplate + "”不存在，不能生成文件“" + headerFile + "”！");
      return 0;
    }
    const platform::files::FileContent header = platform::files::read_whole_file(headerFound);
    if (header.status != platform::files::ReadStatus::Ok) {
      ShowWarning(view.Prompt(), ReadFailureText(headerFound));
      return 0;
    }
    // The header is GBK on disk, so it is decoded for the replacement and encoded again when
    // written.
    const std::string filled = ReplaceText(GbkToUtf8(header.bytes), kClassPlaceholder, className, Case::Ignore);
    if (!platform::files::replace_file(headerFile, Utf8ToGbk(filled))) {
      ShowCodeSaveError(view.Prompt(), headerFile);
      return 0;
    }
  }
  if (FileExists(sampleFile))
    view.ShowSample(ReplaceText(SampleText(sampleFile), kClassPlaceholder, className, Case::Ignore));
  if (!WriteModuleFile(chosen, text)) return 0;
  OfferNotes("已成功生成“功能限制版”加密单元代码，并已将其保存到：“" + chosen +
                 "”文件中！\r\r警告：如果要继续生成另一“功能限制版”加密单元，必须重新选择另一条密匙，"
                 "并重新建另一加密工程文件后，再进行生成操作！\r\r要显示相关的使用说明吗？",
             notesFile);
  return 0;
}

}  // namespace keytool
