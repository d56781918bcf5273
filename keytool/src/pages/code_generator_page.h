// The code generator page "加密代码生成器": its custom-key group, the project, language and
// function choices with the hint of what to do next, the generate button, and the two panes
// (usage notes, generated code and samples) with the splitter between them.
#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "keytool/generator_selection.h"
#include "keytool/instruction_pairs.h"
#include "keytool/project_document.h"
#include "pages/custom_key_group.h"
#include "pages/project_choice.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace keytool {

struct PageContext;

class CodeGeneratorPage : public QWidget {
  Q_OBJECT
 public:
  // context: what the pages share (the open projects with the instruction-set page, the
  // custom keys, the controls).
  CodeGeneratorPage(PageContext& context, QWidget* parent);
  // Whether a new project may replace a project file that another page has open.
  void SetReplaceQuestion(MayReplaceProject may_replace) { may_replace_ = std::move(may_replace); }
  const ProjectDocument& Project() const { return *project_; }

  // The stored keys' names in the key list; no key chosen, generation disabled.
  void ShowKeys(const std::vector<std::string>& names);
  // The lower pane's welcome text, one line each.
  void ShowWelcome(const std::vector<std::string>& lines);
  // The languages offered, the placeholder first; the first one chosen.
  void ShowLanguages(const std::vector<std::string>& languages);

 signals:
  // Custom keys were added or deleted here (or a name that is not stored was chosen).
  void keysChanged();
  // The page's project was replaced by a new one or got a set: a page that shows the same
  // project file shows it again.
  void projectChanged();
  // "查看": the project file at path is to be shown on the instruction-set page, with the
  // custom key chosen here (its name as the list holds it, and its place in the list).
  void projectViewRequested(const QString& path, const QString& key_name, int key_index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NewProject();
  void OpenProject();
  // Generates the chosen function or module.
  void GenerateFunction();
  GeneratorSelection Selection() const;
  std::string GetOperationHint() const;
  bool IsGeneratorReady() const;
  // Shows the hint in the upper pane (which is empty when the page is ready).
  void ShowHint();
  class View;
  void BuildProjectRow(QGridLayout* grid);
  void BuildChoiceRows(QGridLayout* grid);
  void BuildPanes(QVBoxLayout* layout);
  void Wire();
  // The language was chosen: its folder's function list, then the hint.
  void LanguageChosen();
  void LoadFunctionList();
  // A function was chosen: its usage notes.
  void FunctionChosen();
  void ViewProject();
  void ProjectChosen(std::shared_ptr<ProjectDocument> project, bool is_new);
  void DragSplitter(const QPoint& global);

  PageContext& context_;
  KeytoolServices services_;
  MayReplaceProject may_replace_;
  std::shared_ptr<ProjectDocument> project_ = std::make_shared<ProjectDocument>();
  LanguageFiles language_;
  OsRandomNumbers random_;
  bool splitter_dragging_ = false;

  CustomKeyGroup* key_group_;
  QGroupBox* generate_group_;         // "生成加密函数库"
  QLineEdit* project_file_edit_;      // the chosen project file, or kNoProjectText
  QPushButton* new_project_button_;   // "新建…"
  QPushButton* open_project_button_;  // "打开…"
  QPushButton* view_project_button_;  // "查看", enabled once a project is chosen
  QComboBox* language_list_;          // the development language
  QComboBox* function_list_;          // the function
  QPushButton* generate_button_;      // "生成函数…", enabled while the page is ready
  QLineEdit* key_side_set_edit_;      // the key-side list of the last generated set
  QPlainTextEdit* code_pane_;         // upper pane: hints, usage notes, generated code
  QFrame* pane_splitter_;             // splitter bar between the panes
  QPlainTextEdit* sample_pane_;       // lower pane: welcome text, sample, notes on the compiled file
};

}  // namespace keytool
