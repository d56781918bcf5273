// The instruction-set page "自定义加密表达式": its custom-key group and the open project's
// sets with new, open, save, add, modify, delete, rename and compile.
#pragma once
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keytool/project_document.h"
#include "pages/custom_key_group.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace keytool {

struct PageContext;

class ProjectPage : public QWidget {
  Q_OBJECT
 public:
  // context: what the pages share (the open projects with the code generator page, the
  // custom keys, the compiler control).
  ProjectPage(PageContext& context, QWidget* parent);
  const ProjectDocument& Project() const { return *project_; }

  // The stored keys' names in the key list; no key chosen, compile disabled.
  void ShowKeys(const std::vector<std::string>& names);
  // The question before the open project is left: true to go on (saved or not), false to
  // stay (cancelled, or the save failed).
  bool AskToSave();
  // Before another page creates a new project at path: when that is this page's project,
  // its save question; true to go on.
  bool MayReplace(const std::string& path);
  // Shows the project file at path that another page has open, after the save question,
  // with the key that page has chosen (by name, else by its place in the list); false
  // when the page stays as it was.
  bool ShowProjectOf(const QString& path);
  void ChooseKey(const QString& name, int index);
  // Shows the open project as its document now holds it, also after another page added to it.
  void ShowProject();

 signals:
  // Custom keys were added or deleted here (or a name that is not stored was chosen).
  void keysChanged();
  // An in-place edit of a set's name has ended.
  void nameEdited();

 private:
  void BuildSetButtons(QVBoxLayout* layout);
  void BuildSetList(QVBoxLayout* layout);
  void BuildSetMenu();
  void BuildNotes(QVBoxLayout* layout);
  void Wire();
  void NewProject();
  void OpenProject();
  bool SaveProject();
  void AddSet();
  void ModifySelectedSet();
  void DeleteSelectedSet();
  void StartRenaming();
  void CompileProject();
  void FinishRenaming();
  void ShowSelectedSet();
  void EnableMenuAdd();
  // Shows a project that was just created or opened, nothing selected.
  void ShowLoadedProject();
  int SelectedIndex() const;
  void Select(int index);
  void ShowProjectHint(bool is_new);
  // Opens the project file at path without a dialog; false (after its message) when it
  // cannot be read.
  bool OpenProjectFile(const QString& path);
  // The set as the editor left it; nothing when the editor was closed without it.
  std::optional<InstructionSetRecord> EditSet(const QString& caption, const InstructionSetRecord* current);

  PageContext& context_;
  KeytoolServices services_;
  std::shared_ptr<ProjectDocument> project_ = std::make_shared<ProjectDocument>();

  CustomKeyGroup* key_group_;
  QPushButton* compile_button_;       // "编译(&D)", enabled while a stored key is chosen
  QLineEdit* project_file_edit_;      // path of the open project, or kNoProjectText
  QPushButton* new_project_button_;   // "新建文件(&N)"
  QPushButton* open_project_button_;  // "打开文件(&O)"
  QPushButton* add_set_button_;       // "添加指令集(&A)", enabled while a project is open
  QPushButton* modify_set_button_;    // "修改指令集(&D)", enabled while a set is selected
  QPushButton* delete_set_button_;    // "删除指令集(&D)", enabled while a set is selected
  QPushButton* save_button_;          // "保存(&S)", enabled while the document is modified
  QTreeWidget* set_list_;             // the project's sets
  QMenu* set_menu_;                   // the list's menu
  QAction* rename_action_;            // "重命名(&R)"
  QAction* delete_action_;            // "删除(&D)..."
  QAction* add_action_;               // "添加(&A)..."
  QAction* modify_action_;            // "修改(&E)…"
  QPlainTextEdit* expressions_view_;  // the selected set's expressions
  QPlainTextEdit* files_note_;        // note on the two files
};

}  // namespace keytool
