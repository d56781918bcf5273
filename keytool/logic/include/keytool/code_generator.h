// The code generator: fills the chosen function template of a language folder with a new
// random instruction-set pair, which it compiles through the master key into the project,
// or assembles a module from snippet templates, one new set per compiled snippet.
// Texts are UTF-8; files on disk are GBK.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keytool/generator_selection.h"
#include "keytool/project_file.h"

namespace keytool {

class CompilerControl;
class MasterKeyControl;
struct CompileOutcome;
class ProjectDocument;
class RandomNumbers;
class UserPrompt;

// What the naming dialog shows and what it gives back when accepted.
struct SetNamingRequest {
  std::string name;
  std::string remark;
  std::string expressions;
  std::int64_t position = 0;
  std::int32_t length = 0;
};
struct SetNaming {
  std::string name;
  std::string remark;
};

// The save dialog of a module.
struct ModuleFileRequest {
  std::string title;
  std::string filter;          // Qt form: "name(*.ext);;name(*.*)"
  std::string default_suffix;  // without its dot; empty for none
  std::string file_name;
  std::string folder;          // where the dialog opens: the language folder
};

// The generator page as the generator sees it.
class GeneratorView {
 public:
  virtual ~GeneratorView() = default;
  virtual UserPrompt& Prompt() = 0;
  virtual void ShowCode(const std::string& text) = 0;     // upper pane
  virtual void ShowSample(const std::string& text) = 0;   // lower pane
  virtual void ShowKeyList(const std::string& text) = 0;  // the last key-side list
  // The naming dialog; nullopt when it was not accepted.
  virtual std::optional<SetNaming> NameSet(const SetNamingRequest& request) = 0;
  // The file chosen in the save dialog; empty when cancelled.
  virtual std::string ChooseModuleFile(const ModuleFileRequest& request) = 0;
  // Opens usage notes in the desktop's text viewer.
  virtual void OpenNotes(const std::string& path) = 0;
  // The current date and time as the system writes them.
  virtual std::string TimeText() = 0;
};

struct GeneratorServices {
  CompilerControl& compiler;
  MasterKeyControl& master_key;
  RandomNumbers& random;
  GeneratorView& view;
  ProjectDocument& project;  // the chosen project, which the new sets join
};

// What the generation reads from the page.
struct GeneratorInput {
  LanguageFiles language;
  std::string function;      // the chosen function's name
  std::string code1, code2;  // the chosen custom key's codes
};

// One set compiled and added to the project.
struct GeneratedSet {
  std::int64_t position = 0;
  std::int32_t length = 0;
  std::vector<std::uint8_t> bytes;
};

class CodeGenerator {
 public:
  CodeGenerator(const GeneratorServices& services, GeneratorInput input);

  // Generates the chosen function (or module); shows all its messages itself.
  void GenerateFunction();
  // Names, compiles and adds one set; false (after its message) when it did not happen.
  bool CompileGeneratedExpression(const std::string& expression, GeneratedSet& set);

  // Modules of kind M and X; 0 when built, saved or not, or cancelled, or after the message
  // of a file that cannot be read or written, else a result code for ShowError.
  int GenerateModule(const std::string& templateFile);
  int GenerateLimitedModule(const std::string& templateFile);
  // Compiles and adds one set of a module without asking; 0, a result code, or 1 after the
  // message that the compiled file cannot be written.
  int CompileModuleExpression(const std::string& expression, const std::string& name, GeneratedSet& set);

 private:
  // Compiles the record's set onto the project at position, where the compiled file ended
  // when the set was made, and adds the record; set gets its position, length and bytes.
  CompileOutcome AddSet(InstructionSetRecord record, std::int64_t position, GeneratedSet& set);
  std::string CompiledName() const;  // the compiled file's name without its folder
  // The key-side and software-side lists of a compiled kind.
  void DrawSetPair(char kind, std::string& keyList, std::string& softList);
  std::string FillSoftSide(const std::string& templateFile, const std::string& softList,
                           const std::string& keyList, const GeneratedSet& set) const;
  void SaveFunctionCode(const std::string& functionFile, const std::string& ext, const std::string& note,
                        const std::string& code);
  bool ConfirmModuleKey();
  int AssembleModule(const std::string& templateFile, std::string& module);
  bool WriteModuleFile(const std::string& file, const std::string& text);
  ModuleFileRequest ModuleSaveRequest(const std::string& templateFile) const;
  void OfferNotes(const std::string& question, const std::string& notesFile);

  GeneratorServices services_;
  GeneratorInput input_;
};

}  // namespace keytool
