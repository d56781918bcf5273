// The code generator page "加密代码生成器": its custom-key group, the project, language and
// function choices with the hint of what to do next, the generate button, and the two panes
// (usage notes, generated code and samples) with the splitter between them.
#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "keytool/generator_selection.h"
#include "keytool/instruction_pairs.h"
#include "keytool/project_document.h"
#include "pages/project_choice.h"
#include "services.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace keytool {

class CompilerControl;
class CustomKeyGroup;
class CustomKeyStore;
class MasterKeyControl;
class OpenProjects;
struct AddSetResults;

class CodeGeneratorPage : public QWidget {
  Q_OBJECT
 public:
  // projects: the projects the pages have open, shared with the instruction-set page.
  CodeGeneratorPage(CustomKeyStore& keys, OpenProjects& projects, const KeytoolServices& services,
                    AddSetResults& results, QWidget* parent);
  // The controls, once the main window has created them.
  void AttachControls(CompilerControl* compiler, MasterKeyControl* master_key);
  const ProjectDocument& Project() const { return *project_; }

  CustomKeyGroup* KeyGroup;
  QComboBox* ComboBox1;     // the custom key
  QLineEdit* Edit7;         // its first code
  QLineEdit* Edit8;         // its second code
  QPushButton* BitBtn4;     // "添加密匙…"
  QPushButton* BitBtn5;     // "删除密匙"
  QPushButton* BitBtn8;     // "备份密匙…"
  QGroupBox* GroupBox2;     // "生成加密函数库"
  QComboBox* ComboBox5;     // the development language
  QComboBox* ComboBox6;     // the function
  QLineEdit* Edit1;         // the chosen project file, or kNoProjectText
  QPushButton* BitBtn1;     // "新建…"
  QPushButton* BitBtn6;     // "打开…"
  QPushButton* BitBtn10;    // "查看", enabled once a project is chosen
  QLineEdit* Edit5;         // the key-side list of the last generated set
  QPushButton* BitBtn3;     // "生成函数…", enabled while the page is ready
  QPlainTextEdit* Memo3;    // upper pane: hints, usage notes, generated code
  QFrame* Panel2;           // splitter bar between the panes
  QPlainTextEdit* Memo4;    // lower pane: welcome text, sample, notes on the compiled file

  GeneratorSelection Selection() const;
  std::string GetOperationHint() const;
  bool IsGeneratorReady() const;
  // Shows the hint in the upper pane (which is empty when the page is ready).
  void ShowHint();

  // The language was chosen: its folder's function list, then the hint.
  void LanguageChosen();
  void LoadFunctionList();
  // A function was chosen: its usage notes.
  void FunctionChosen();
  // may_replace: whether the new project may replace a project file that is open elsewhere.
  void NewProject(const MayReplaceProject& may_replace);
  void OpenProject();
  // The chosen project, when its file exists; otherwise empty text after the message.
  QString ProjectToView();
  // Generates the chosen function or module.
  void GenerateFunction();

  // Dragging the splitter: over the upper pane, the lower pane, the bar itself.
  bool Memo3DragOver(QObject* source, int y);
  bool Memo4DragOver(QObject* source, int y);
  bool Panel2DragOver(QObject* source);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class View;
  void ProjectChosen(std::shared_ptr<ProjectDocument> project, bool is_new);
  void DragSplitter(const QPoint& global);

  KeytoolServices services_;
  AddSetResults& results_;
  CompilerControl* compiler_ = nullptr;
  MasterKeyControl* master_key_ = nullptr;
  OpenProjects& projects_;
  std::shared_ptr<ProjectDocument> project_ = std::make_shared<ProjectDocument>();
  LanguageFiles language_;
  OsRandomNumbers random_;
  bool splitter_dragging_ = false;
};

}  // namespace keytool
