/*
 * Edits one project: a document of instruction sets that the user adds, changes, renames, deletes,
 * saves and compiles with the codes of the chosen custom key. Row i of the list stands for set i
 * of the document, so the selected row doubles as the index into Sets(). Adding, modifying,
 * deleting and compiling change the document first, and ShowProject then builds the list anew from
 * it; a rename goes the other way, from the edited row into the document. Creating or opening a
 * project passes AskToSave first, and project_ is replaced only once the new document exists.
 */
#include "pages/project_page.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "error_box.h"
#include "help_topic.h"
#include "keytool/compile_driver.h"
#include "keytool/compiler_control.h"
#include "keytool/error_texts.h"
#include "keytool/gbk.h"
#include "keytool/generator_selection.h"
#include "keytool/key_routines.h"
#include "keytool/open_projects.h"
#include "keytool/prompt.h"
#include "keytool/result_codes.h"
#include "keytool_data.h"
#include "page_context.h"
#include "pages/custom_key_group.h"
#include "pages/project_choice.h"
#include "project_busy.h"
#include "set_editor_dialog.h"

namespace keytool {
namespace {

// The order has to match the header labels in BuildSetList. The last two columns are hidden;
// kExpressions still carries the text that ShowSelectedSet shows below the list.
enum Column { kName, kPosition, kLength, kRemark, kExpressions, kFlag };

QString FromGbk(const std::string& text) { return QString::fromStdString(GbkToUtf8(text)); }
std::string ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }
// A text shown of `shown` gives those bytes back while it is unchanged.
std::string ToGbk(const QString& text, const std::string& shown) { return Utf8ToGbk(text.toStdString(), shown); }

// Reports a finished in-place edit of a set's name.
class NameEditDelegate final : public QStyledItemDelegate {
 public:
  explicit NameEditDelegate(ProjectPage& page) : QStyledItemDelegate(&page), page_(page) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    // Sent after the base class has put the text into the row, because FinishRenaming reads the
    // new name from there.
    emit page_.nameEdited();
  }

 private:
  ProjectPage& page_;
};

// The item has no parent yet; addTopLevelItem in ShowProject hands it to the list, which deletes
// it on the next clear.
QTreeWidgetItem* NewItem(const ProjectDocument::Set& set) {
  const InstructionSetRecord& record = set.record;
  auto* item = new QTreeWidgetItem;
  item->setText(kName, FromGbk(record.name));
  item->setText(kPosition, FromGbk(record.position));
  item->setText(kLength, FromGbk(record.length));
  item->setText(kRemark, FromGbk(record.remark));
  item->setText(kExpressions, FromGbk(record.expressions));
  item->setText(kFlag, FromGbk(record.flag));
  // Editable is needed for editItem in StartRenaming; the list's own edit triggers are off.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  item->setCheckState(kName, set.written ? Qt::Checked : Qt::Unchecked);
  return item;
}

// A set as the editor left it, the set it modified or none: not compiled since.
InstructionSetRecord EditedRecord(const EditedSet& set, const InstructionSetRecord* current) {
  // A modified set keeps the exact GBK bytes of a name or remark that was not touched; the
  // expressions are converted afresh. The position and length of an earlier compile are not
  // carried over, since they may not fit the new expressions.
  const std::string no_text;
  return {ToGbk(set.name, current ? current->name : no_text), ToGbk(set.expressions), "", "",
          ToGbk(set.remark, current ? current->remark : no_text), "f"};
}

QPushButton* Button(const char* name, const char* caption, bool enabled, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setEnabled(enabled);
  return button;
}

QPlainTextEdit* Note(const char* name, int height, QWidget* parent) {
  auto* note = new QPlainTextEdit(parent);
  note->setObjectName(QString::fromLatin1(name));
  note->setReadOnly(true);
  note->setFixedHeight(height);
  return note;
}

}  // namespace

ProjectPage::ProjectPage(PageContext& context, QWidget* parent)
    : QWidget(parent), context_(context), services_(context.services) {
  setObjectName(QStringLiteral("projectPage"));
  auto* layout = new QVBoxLayout(this);
  key_group_ = new CustomKeyGroup(context.data.custom_keys, services_, this);
  compile_button_ = Button("compileButton", "编译(&D)", false, key_group_);
  key_group_->AddBesideCodes(compile_button_);
  // The page adds no condition of its own: a stored key is enough to enable the button, and
  // CompileProject checks the rest when it is pressed.
  key_group_->SetDependentButton(compile_button_, [] { return true; });
  layout->addWidget(key_group_);
  project_file_edit_ = new QLineEdit(QString::fromUtf8(kNoProjectText), this);
  project_file_edit_->setObjectName(QStringLiteral("projectFileEdit"));
  project_file_edit_->setReadOnly(true);
  layout->addWidget(project_file_edit_);
  BuildSetButtons(layout);
  BuildSetList(layout);
  BuildSetMenu();
  BuildNotes(layout);
  SetHelpTopic(this, "自定义运算表达式.htm");
  SetHelpTopic(key_group_, "密匙管理.htm");
  Wire();
}

// New and open work from the start. Adding waits until a project is loaded, modifying and deleting
// follow the selection in ShowSelectedSet, and saving follows the document's Modified state.
void ProjectPage::BuildSetButtons(QVBoxLayout* layout) {
  new_project_button_ = Button("newProjectButton", "新建文件(&N)", true, this);
  open_project_button_ = Button("openProjectButton", "打开文件(&O)", true, this);
  add_set_button_ = Button("addSetButton", "添加指令集(&A)", false, this);
  modify_set_button_ = Button("modifySetButton", "修改指令集(&D)", false, this);
  delete_set_button_ = Button("deleteSetButton", "删除指令集(&D)", false, this);
  save_button_ = Button("saveButton", "保存(&S)", false, this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {new_project_button_, open_project_button_, add_set_button_, modify_set_button_,
                              delete_set_button_, save_button_})
    buttons->addWidget(button);
  layout->addLayout(buttons);
}

void ProjectPage::BuildSetList(QVBoxLayout* layout) {
  set_list_ = new QTreeWidget(this);
  set_list_->setObjectName(QStringLiteral("setList"));
  set_list_->setRootIsDecorated(false);
  set_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  set_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A double click is to open the set editor, so in-place editing starts only from StartRenaming.
  set_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  set_list_->setHeaderLabels({QStringLiteral("指令集名称"), QStringLiteral("位置"), QStringLiteral("长度"),
                              QStringLiteral("备注"), QStringLiteral("表达式"), QStringLiteral("标志")});
  set_list_->setColumnWidth(kName, 190);
  set_list_->setColumnWidth(kPosition, 55);
  set_list_->setColumnWidth(kRemark, 139);
  set_list_->setColumnHidden(kExpressions, true);
  set_list_->setColumnHidden(kFlag, true);
  // The list does not own its delegate; the page does, as the parent that NameEditDelegate's
  // constructor passes on.
  set_list_->setItemDelegateForColumn(kName, new NameEditDelegate(*this));
  set_list_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(set_list_, 1);
}

void ProjectPage::BuildSetMenu() {
  set_menu_ = new QMenu(set_list_);
  set_menu_->setObjectName(QStringLiteral("setMenu"));
  // Actions start disabled: ShowSelectedSet enables the three that need a selected set, and
  // EnableMenuAdd sets the one for adding as the menu opens.
  const auto item = [&](QAction*& target, const char* name, const char* caption) {
    target = set_menu_->addAction(QString::fromUtf8(caption));
    target->setObjectName(QString::fromLatin1(name));
    target->setEnabled(false);
  };
  item(rename_action_, "renameAction", "重命名(&R)");
  set_menu_->addSeparator();
  item(delete_action_, "deleteAction", "删除(&D)...");
  item(add_action_, "addAction", "添加(&A)...");
  item(modify_action_, "modifyAction", "修改(&E)…");
}

void ProjectPage::BuildNotes(QVBoxLayout* layout) {
  layout->addWidget(new QLabel(QStringLiteral("所选指令集包含的运算表达式"), this));
  expressions_view_ = Note("expressionsView", 48, this);
  layout->addWidget(expressions_view_);
  files_note_ = Note("filesNote", 64, this);
  files_note_->setPlainText(
      QStringLiteral("说明：工程文件（.zpr）保存各指令集的名称、运算表达式、位置、长度与备注，相当于加密工程的"
                     "源代码，不要随程序发布；编译后生成的同名加密文件（.Exp）保存经主锁加密的指令集，必须与"
                     "应用程序的可执行文件放在同一目录下。"));
  layout->addWidget(files_note_);
}

void ProjectPage::Wire() {
  connect(key_group_, &CustomKeyGroup::keysChanged, this, &ProjectPage::keysChanged);
  connect(compile_button_, &QPushButton::clicked, this, &ProjectPage::CompileProject);
  connect(new_project_button_, &QPushButton::clicked, this, &ProjectPage::NewProject);
  connect(open_project_button_, &QPushButton::clicked, this, &ProjectPage::OpenProject);
  connect(add_set_button_, &QPushButton::clicked, this, &ProjectPage::AddSet);
  connect(modify_set_button_, &QPushButton::clicked, this, &ProjectPage::ModifySelectedSet);
  connect(delete_set_button_, &QPushButton::clicked, this, &ProjectPage::DeleteSelectedSet);
  connect(save_button_, &QPushButton::clicked, this, &ProjectPage::SaveProject);
  connect(set_list_, &QTreeWidget::itemSelectionChanged, this, &ProjectPage::ShowSelectedSet);
  connect(set_list_, &QTreeWidget::itemDoubleClicked, this, &ProjectPage::ModifySelectedSet);
  // The position comes in the coordinates of the viewport, not those of the whole widget with its
  // header.
  connect(set_list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { set_menu_->popup(set_list_->viewport()->mapToGlobal(at)); });
  connect(this, &ProjectPage::nameEdited, this, &ProjectPage::FinishRenaming);
  connect(rename_action_, &QAction::triggered, this, &ProjectPage::StartRenaming);
  connect(delete_action_, &QAction::triggered, this, &ProjectPage::DeleteSelectedSet);
  connect(add_action_, &QAction::triggered, this, &ProjectPage::AddSet);
  connect(modify_action_, &QAction::triggered, this, &ProjectPage::ModifySelectedSet);
  connect(set_menu_, &QMenu::aboutToShow, this, &ProjectPage::EnableMenuAdd);
}

void ProjectPage::ShowKeys(const std::vector<std::string>& names) { key_group_->Fill(names); }

// True only when the file was opened; Cancel or a failed save stops before it is read.
bool ProjectPage::ShowProjectOf(const QString& path) { return AskToSave() && OpenProjectFile(path); }

void ProjectPage::ChooseKey(const QString& name, int index) {
  key_group_->Choose(name, index);
  set_list_->setFocus();
}

// Clearing first makes SelectedIndex return -1 in ShowProject; otherwise a selection on row 2 of
// the old project would carry over to row 2 of the new one.
void ProjectPage::ShowLoadedProject() {
  // A project just created or opened starts without a selected set.
  set_list_->clear();
  ShowProject();
}

void ProjectPage::ShowProject() {
  // The list shows the document; the selection stays on its row where it can.
  const int selected = SelectedIndex();
  set_list_->clear();
  for (const ProjectDocument::Set& set : project_->Sets()) set_list_->addTopLevelItem(NewItem(set));
  if (selected >= 0 && selected < set_list_->topLevelItemCount()) Select(selected);
  save_button_->setEnabled(project_->Modified());
  // Called directly, because emptying the list need not report a change of selection, and the
  // expressions and buttons would then stay on the old set.
  ShowSelectedSet();
}

int ProjectPage::SelectedIndex() const {
  const QList<QTreeWidgetItem*> selected = set_list_->selectedItems();
  return selected.isEmpty() ? -1 : set_list_->indexOfTopLevelItem(selected.first());
}

void ProjectPage::Select(int index) {
  QTreeWidgetItem* item = set_list_->topLevelItem(index);
  set_list_->setCurrentItem(item);
  set_list_->scrollToItem(item);
}

void ProjectPage::ShowProjectHint(bool is_new) {
  ShowProjectFileWarning(services_, project_->Path(), is_new, window());
}

// True means the caller may go on: there was nothing to save, the save worked, or the answer was
// No, which leaves the changes unsaved in the document. Cancel gives false.
bool ProjectPage::AskToSave() {
  if (!project_->Modified()) return true;
  const PromptAnswer answer =
      services_.prompt->Ask({"警告", "要保存工程文件：“" + project_->Path() + "”所作修改吗？", PromptIcon::Warning,
                             PromptButtons::YesNoCancel, PromptAnswer::Yes});
  if (answer == PromptAnswer::Yes) return SaveProject();  // a failed save stops here
  return answer == PromptAnswer::No;
}

bool ProjectPage::MayReplace(const std::string& path) {
  return !context_.projects.IsDocumentOf(path, *project_) || AskToSave();
}

void ProjectPage::NewProject() {
  if (!AskToSave()) return;
  // No MayReplaceProject is passed, because AskToSave has already settled this page's own changes.
  // A null result leaves the current project and list as they were.
  std::shared_ptr<ProjectDocument> created =
      NewChosenProject(services_, context_.projects, window(), ProjectFolder(*project_));
  if (!created) return;
  project_ = std::move(created);
  project_file_edit_->setText(QString::fromStdString(project_->Path()));
  ShowLoadedProject();
  add_set_button_->setEnabled(true);
  ShowProjectHint(true);
}

void ProjectPage::OpenProject() {
  if (!AskToSave()) return;
  const QString path = ChooseProjectFileToOpen(services_, window(), ProjectFolder(*project_));
  if (!path.isEmpty() && OpenProjectFile(path)) ShowProjectHint(false);
}

// Does not ask about unsaved changes itself: OpenProject and ShowProjectOf do so before they call
// it. On failure the old project and its list stay in place.
bool ProjectPage::OpenProjectFile(const QString& path) {
  std::shared_ptr<ProjectDocument> opened = context_.projects.Open(path.toStdString());
  if (!opened) {
    ShowIoError(*services_.prompt, ReadFailureText(path.toStdString()));
    return false;
  }
  project_ = std::move(opened);
  project_file_edit_->setText(path);
  ShowLoadedProject();
  add_set_button_->setEnabled(true);
  return true;
}

bool ProjectPage::SaveProject() {
  // A save that fails says so and keeps the project marked as modified.
  if (!project_->Save()) {
    ShowWarning(*services_.prompt, SaveFailureText(project_->Path()));
    return false;
  }
  save_button_->setEnabled(project_->Modified());
  return true;
}

void ProjectPage::ShowSelectedSet() {
  const int index = SelectedIndex();
  const bool any = index >= 0;
  expressions_view_->setPlainText(any ? set_list_->topLevelItem(index)->text(kExpressions) : QString());
  delete_set_button_->setEnabled(any);
  modify_set_button_->setEnabled(any);
  for (QAction* action : {rename_action_, delete_action_, modify_action_}) action->setEnabled(any);
}

void ProjectPage::EnableMenuAdd() { add_action_->setEnabled(add_set_button_->isEnabled()); }

// Only opens the editor; the result arrives later through NameEditDelegate, nameEdited and
// FinishRenaming.
void ProjectPage::StartRenaming() {
  const int index = SelectedIndex();
  if (index >= 0) set_list_->editItem(set_list_->topLevelItem(index), kName);
}

// Takes the selected row for the edited one. The list is not rebuilt, as the row already shows the
// new name and the view is still finishing the edit. The old bytes go to ToGbk so that an
// unchanged name stays byte for byte the same.
void ProjectPage::FinishRenaming() {
  const int index = SelectedIndex();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  project_->Rename(at, ToGbk(set_list_->topLevelItem(index)->text(kName), project_->Sets()[at].record.name));
  save_button_->setEnabled(project_->Modified());
}

void ProjectPage::DeleteSelectedSet() {
  const int index = SelectedIndex();
  if (index < 0) return;
  if (!AskYesNo(*services_.prompt, "确定要删除所选择的指令集吗？")) return;
  project_->Remove(static_cast<std::size_t>(index));
  // Without this, ShowProject would select the same row again, which now holds the next set: after
  // deleting row 1 of rows 0 to 2, that is the old row 2.
  set_list_->clearSelection();
  ShowProject();
}

// A null current means a new set. Otherwise it has to stay valid until the dialog is closed,
// because EditedRecord reads it again after that. Commas part the stored statements, so A=1,B=2
// opens as the two lines A=1 and B=2.
std::optional<InstructionSetRecord> ProjectPage::EditSet(const QString& caption, const InstructionSetRecord* current) {
  // A new set's remark says when it was made; a set to modify shows its statements one a line.
  const SetDraft draft = current ? SetDraft{FromGbk(current->name), FromGbk(current->remark),
                                            FromGbk(current->expressions).split(QLatin1Char(','))}
                                 : SetDraft{{}, QStringLiteral("于") + SystemTimeText()};
  SetEditorDialog dialog(*context_.compiler, draft, window());
  dialog.setWindowTitle(caption);
  services_.run_dialog(dialog);
  if (!dialog.Result()) return std::nullopt;
  return EditedRecord(*dialog.Result(), current);
}

void ProjectPage::AddSet() {
  const auto edited = EditSet(QStringLiteral("添加指令集"), nullptr);
  if (!edited) return;
  project_->Add(*edited);
  ShowProject();
  set_list_->setFocus();
  // ShowProject has just restored the earlier selection; this moves it to the last row, where the
  // new set is expected.
  Select(set_list_->topLevelItemCount() - 1);
}

void ProjectPage::ModifySelectedSet() {
  const int index = SelectedIndex();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  const auto edited = EditSet(QStringLiteral("修改指令集"), &project_->Sets()[at].record);
  if (!edited) return;
  project_->Replace(at, *edited);
  ShowProject();
  Select(index);
  set_list_->setFocus();
}

// The checks go from the master key to an open project, its saved state and the user's
// confirmations; a refusal or a failed save at one of them ends the method before a set is
// compiled.
void ProjectPage::CompileProject() {
  if (!context_.compiler) return;
  UserPrompt& prompt = *services_.prompt;
  // A master-key control of the compile's own, asked once, before anything else.
  const std::unique_ptr<MasterKeyControl> master = services_.controls->CreateMasterKeyControl();
  // SetCompiler gets a bare pointer to master, which is declared first and so outlives it. The
  // codes are taken from the key group at this moment.
  SetCompiler sets(*context_.compiler, master.get(), key_group_->Code1(), key_group_->Code2());
  if (!sets.MasterKeyAnswers()) {
    ShowError(prompt, kNoMasterKey);
    return;
  }
  if (!project_->IsOpen()) {
    ShowWarning(prompt, kNoProjectText);
    return;
  }
  if (project_->Modified()) {
    if (!AskYesNo(prompt, "请将当前工程保存后，再进行编译操作！\r\r要保存当前工程吗？")) return;
    if (!SaveProject()) return;
  }
  if (prompt.Ask({"提示", "请确认已选择了正确的密匙后，再进行操作！", PromptIcon::Information,
                  PromptButtons::OkCancel, PromptAnswer::Ok}) != PromptAnswer::Ok)
    return;
  // Sets already compiled get new bytes, which breaks the file checks of code generated for them.
  if (project_->CompiledFileEnd() > 0 && !AskYesNo(prompt, RecompileQuestionText(project_->CompiledFile()), true))
    return;
  // Filled inside the callback; when UnlessProjectBusy returns false, the method ends before the
  // status is read.
  CompileOutcome outcome;
  if (!UnlessProjectBusy(prompt, [&] { outcome = project_->Compile(sets); })) return;
  // Done before the status is looked at, so that the list shows the document's state after a
  // failed compile too, already while the message is open.
  ShowProject();
  switch (outcome.status) {
    case CompileOutcome::Status::NoMasterKey:
      ShowError(prompt, kNoMasterKey);
      return;
    case CompileOutcome::Status::SetFailed:
      ShowWarning(prompt, CompileFailureText(outcome.failed_set, outcome.compiler_message));
      return;
    case CompileOutcome::Status::WriteFailed:
      ShowWarning(prompt, SaveFailureText(outcome.failed_path));
      return;
    case CompileOutcome::Status::Compiled:
      ShowInformation(prompt, "提示", "已完成编译操作！");
      return;
  }
}

}  // namespace keytool
