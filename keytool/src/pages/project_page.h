// The instruction-set page "自定义加密表达式": its custom-key group and the open project's
// sets with new, open, save, add, modify, delete, rename and compile.
#pragma once
#include <QWidget>
#include <memory>

#include "keytool/project_document.h"
#include "services.h"

class QComboBox;
class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace keytool {

class CompilerControl;
class CustomKeyGroup;
class CustomKeyStore;
class OpenProjects;
struct EditSetResults;

class ProjectPage : public QWidget {
  Q_OBJECT
 public:
  // projects: the projects the pages have open, shared with the code generator page.
  ProjectPage(CustomKeyStore& keys, OpenProjects& projects, const KeytoolServices& services,
              EditSetResults& results, QWidget* parent);
  // The compiler control, once the main window has created it.
  void AttachCompiler(CompilerControl* compiler) { compiler_ = compiler; }
  const ProjectDocument& Project() const { return *project_; }

  CustomKeyGroup* KeyGroup;
  QComboBox* ComboBox3;    // the custom key
  QLineEdit* Edit11;       // its first code
  QLineEdit* Edit12;       // its second code
  QPushButton* BitBtn2;    // "添加密匙…"
  QPushButton* BitBtn7;    // "删除密匙"
  QPushButton* BitBtn9;    // "备份密匙…"
  QPushButton* BitBtn22;   // "编译(&D)", enabled while a stored key is chosen
  QLineEdit* Edit14;       // path of the open project, or kNoProjectText
  QPushButton* BitBtn17;   // "新建文件(&N)"
  QPushButton* BitBtn14;   // "打开文件(&O)"
  QPushButton* BitBtn21;   // "添加指令集(&A)", enabled while a project is open
  QPushButton* BitBtn19;   // "修改指令集(&D)", enabled while a set is selected
  QPushButton* BitBtn18;   // "删除指令集(&D)", enabled while a set is selected
  QPushButton* BitBtn23;   // "保存(&S)", enabled exactly while the project has unsaved changes
  QTreeWidget* ListView1;  // the project's sets
  QMenu* PopupMenu1;       // the list's menu
  QAction* N1;             // "重命名(&R)"
  QAction* N2;             // "删除(&D)..."
  QAction* N3;             // "添加(&A)..."
  QAction* E1;             // "修改(&E)…"
  QPlainTextEdit* Memo1;   // the selected set's expressions
  QPlainTextEdit* Memo5;   // note on the two files

  static constexpr const char* kNoProjectText = "请新建或打开一工程文件，再进行操作!";

  // The question before the open project is left: true to go on (saved or not), false to
  // stay (cancelled, or the save failed).
  bool AskToSave();
  // Before another page creates a new project at path: when that is this page's project,
  // its save question; true to go on.
  bool MayReplace(const std::string& path);
  void NewProject();
  void OpenProject();
  // Opens the project file at path without a dialog; false (after its message) when it
  // cannot be read.
  bool OpenProjectFile(const QString& path);
  bool SaveProject();
  void AddSet();
  void ModifySelectedSet();
  void DeleteSelectedSet();
  void StartRenaming();
  void FinishRenaming();
  void ShowSelectedSet();
  void EnableMenuAdd();
  void CompileProject();
  // Shows the open project as its document now holds it, also after another page added to it.
  void ShowProject();

 signals:
  // An in-place edit of a set's name has ended.
  void nameEdited();

 private:
  // Shows a project that was just created or opened, nothing selected.
  void ShowLoadedProject();
  int SelectedIndex() const;
  void Select(int index);
  void ShowProjectHint(bool is_new);
  bool EditSet(const QString& caption, const InstructionSetRecord* current);

  KeytoolServices services_;
  EditSetResults& results_;
  CompilerControl* compiler_ = nullptr;
  OpenProjects& projects_;
  std::shared_ptr<ProjectDocument> project_ = std::make_shared<ProjectDocument>();
};

}  // namespace keytool
