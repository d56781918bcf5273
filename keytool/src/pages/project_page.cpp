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
#include "form_add_exp.h"
#include "keytool/compile_driver.h"
#include "keytool/error_texts.h"
#include "keytool/gbk.h"
#include "keytool/key_routines.h"
#include "keytool/open_projects.h"
#include "keytool/prompt.h"
#include "pages/custom_key_group.h"
#include "pages/project_choice.h"
#include "set_results.h"

namespace keytool {
namespace {

enum Column { kName, kPosition, kLength, kRemark, kExpressions, kFlag };

QString FromGbk(const std::string& text) { return QString::fromStdString(GbkToUtf8(text)); }
std::string ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Reports a finished in-place edit of a set's name.
class NameEditDelegate final : public QStyledItemDelegate {
 public:
  explicit NameEditDelegate(ProjectPage& page) : QStyledItemDelegate(&page), page_(page) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    emit page_.nameEdited();
  }

 private:
  ProjectPage& page_;
};

QTreeWidgetItem* NewItem(const ProjectDocument::Set& set) {
  const InstructionSetRecord& record = set.record;
  auto* item = new QTreeWidgetItem;
  item->setText(kName, FromGbk(record.name));
  item->setText(kPosition, FromGbk(record.position));
  item->setText(kLength, FromGbk(record.length));
  item->setText(kRemark, FromGbk(record.remark));
  item->setText(kExpressions, FromGbk(record.expressions));
  item->setText(kFlag, FromGbk(record.flag));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  item->setCheckState(kName, set.written ? Qt::Checked : Qt::Unchecked);
  return item;
}

// A set as the editor left it: not compiled since.
InstructionSetRecord EditedSet(const EditSetResults& results) {
  return {ToGbk(results.FEditSetName), ToGbk(results.FEditSetExpressions), "", "",
          ToGbk(results.FEditSetRemark), "f"};
}

}  // namespace

ProjectPage::ProjectPage(CustomKeyStore& keys, OpenProjects& projects, const KeytoolServices& services,
                         EditSetResults& results, QWidget* parent)
    : QWidget(parent), services_(services), results_(results), projects_(projects) {
  auto* layout = new QVBoxLayout(this);
  KeyGroup = new CustomKeyGroup({"ComboBox3", "Edit11", "Edit12", "BitBtn2", "BitBtn7", "BitBtn9"}, keys,
                                services, this);
  KeyGroup->Expose(ComboBox3, Edit11, Edit12, BitBtn2, BitBtn7, BitBtn9);
  BitBtn22 = new QPushButton(QStringLiteral("编译(&D)"), KeyGroup);
  BitBtn22->setObjectName(QStringLiteral("BitBtn22"));
  BitBtn22->setEnabled(false);
  KeyGroup->Grid->addWidget(BitBtn22, 1, 5);
  layout->addWidget(KeyGroup);

  Edit14 = new QLineEdit(QString::fromUtf8(kNoProjectText), this);
  Edit14->setObjectName(QStringLiteral("Edit14"));
  Edit14->setReadOnly(true);
  layout->addWidget(Edit14);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& target, const char* name, const char* caption, bool enabled) {
    target = new QPushButton(QString::fromUtf8(caption), this);
    target->setObjectName(QString::fromLatin1(name));
    target->setEnabled(enabled);
    buttons->addWidget(target);
  };
  button(BitBtn17, "BitBtn17", "新建文件(&N)", true);
  button(BitBtn14, "BitBtn14", "打开文件(&O)", true);
  button(BitBtn21, "BitBtn21", "添加指令集(&A)", false);
  button(BitBtn19, "BitBtn19", "修改指令集(&D)", false);
  button(BitBtn18, "BitBtn18", "删除指令集(&D)", false);
  button(BitBtn23, "BitBtn23", "保存(&S)", false);
  layout->addLayout(buttons);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setHeaderLabels({QStringLiteral("指令集名称"), QStringLiteral("位置"), QStringLiteral("长度"),
                              QStringLiteral("备注"), QStringLiteral("表达式"), QStringLiteral("标志")});
  ListView1->setColumnWidth(kName, 190);
  ListView1->setColumnWidth(kPosition, 55);
  ListView1->setColumnWidth(kRemark, 139);
  ListView1->setColumnHidden(kExpressions, true);
  ListView1->setColumnHidden(kFlag, true);
  ListView1->setItemDelegateForColumn(kName, new NameEditDelegate(*this));
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(ListView1, 1);

  PopupMenu1 = new QMenu(ListView1);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const auto item = [&](QAction*& target, const char* name, const char* caption) {
    target = PopupMenu1->addAction(QString::fromUtf8(caption));
    target->setObjectName(QString::fromLatin1(name));
    target->setEnabled(false);
  };
  item(N1, "N1", "重命名(&R)");
  PopupMenu1->addSeparator();
  item(N2, "N2", "删除(&D)...");
  item(N3, "N3", "添加(&A)...");
  item(E1, "E1", "修改(&E)…");
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });

  layout->addWidget(new QLabel(QStringLiteral("所选指令集包含的运算表达式"), this));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFixedHeight(48);
  layout->addWidget(Memo1);
  Memo5 = new QPlainTextEdit(this);
  Memo5->setObjectName(QStringLiteral("Memo5"));
  Memo5->setReadOnly(true);
  Memo5->setFixedHeight(64);
  Memo5->setPlainText(QStringLiteral(
      "说明：工程文件（.zpr）保存各指令集的名称、运算表达式、位置、长度与备注，相当于加密工程的"
      "源代码，不要随程序发布；编译后生成的同名加密文件（.Exp）保存经主锁加密的指令集，必须与"
      "应用程序的可执行文件放在同一目录下。"));
  layout->addWidget(Memo5);
}

void ProjectPage::ShowLoadedProject() {
  // A project just created or opened starts without a selected set.
  ListView1->clear();
  ShowProject();
}

void ProjectPage::ShowProject() {
  // The list shows the document; the selection stays on its row where it can.
  const int selected = SelectedIndex();
  ListView1->clear();
  for (const ProjectDocument::Set& set : project_->Sets()) ListView1->addTopLevelItem(NewItem(set));
  if (selected >= 0 && selected < ListView1->topLevelItemCount()) Select(selected);
  BitBtn23->setEnabled(project_->Modified());
  ShowSelectedSet();
}

int ProjectPage::SelectedIndex() const {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void ProjectPage::Select(int index) {
  QTreeWidgetItem* item = ListView1->topLevelItem(index);
  ListView1->setCurrentItem(item);
  ListView1->scrollToItem(item);
}

void ProjectPage::ShowProjectHint(bool is_new) {
  ShowProjectFileWarning(services_, project_->Path(), is_new, window());
}

bool ProjectPage::AskToSave() {
  if (!BitBtn23->isEnabled()) return true;
  const PromptAnswer answer = services_.prompt->Ask(
      {"警告", "要保存工程文件：“" + Edit14->text().toStdString() + "”所作修改吗？", PromptIcon::Warning,
       PromptButtons::YesNoCancel, PromptAnswer::Yes});
  if (answer == PromptAnswer::Yes) return SaveProject();  // a failed save stops here
  return answer == PromptAnswer::No;
}

bool ProjectPage::MayReplace(const std::string& path) {
  return !projects_.IsDocumentOf(path, *project_) || AskToSave();
}

void ProjectPage::NewProject() {
  if (!AskToSave()) return;
  std::shared_ptr<ProjectDocument> created = NewChosenProject(services_, projects_, window(), ProjectFolder(*project_));
  if (!created) return;
  project_ = std::move(created);
  Edit14->setText(QString::fromStdString(project_->Path()));
  ShowLoadedProject();
  BitBtn21->setEnabled(true);
  ShowProjectHint(true);
}

void ProjectPage::OpenProject() {
  if (!AskToSave()) return;
  const QString path = ChooseProjectFileToOpen(services_, window(), ProjectFolder(*project_));
  if (!path.isEmpty() && OpenProjectFile(path)) ShowProjectHint(false);
}

bool ProjectPage::OpenProjectFile(const QString& path) {
  std::shared_ptr<ProjectDocument> opened = projects_.Open(path.toStdString());
  if (!opened) {
    ShowIoError(*services_.prompt, ReadFailureText(path.toStdString()));
    return false;
  }
  project_ = std::move(opened);
  Edit14->setText(path);
  ShowLoadedProject();
  BitBtn21->setEnabled(true);
  return true;
}

bool ProjectPage::SaveProject() {
  // A save that fails says so and keeps the project marked as modified.
  if (!project_->Save()) {
    ShowWarning(*services_.prompt, SaveFailureText(project_->Path()));
    return false;
  }
  BitBtn23->setEnabled(false);
  return true;
}

void ProjectPage::ShowSelectedSet() {
  const int index = SelectedIndex();
  const bool any = index >= 0;
  Memo1->setPlainText(any ? ListView1->topLevelItem(index)->text(kExpressions) : QString());
  BitBtn18->setEnabled(any);
  BitBtn19->setEnabled(any);
  for (QAction* action : {N1, N2, E1}) action->setEnabled(any);
}

void ProjectPage::EnableMenuAdd() { N3->setEnabled(BitBtn21->isEnabled()); }

void ProjectPage::StartRenaming() {
  const int index = SelectedIndex();
  if (index >= 0) ListView1->editItem(ListView1->topLevelItem(index), kName);
}

void ProjectPage::FinishRenaming() {
  const int index = SelectedIndex();
  if (index < 0) return;
  project_->Rename(static_cast<std::size_t>(index), ToGbk(ListView1->topLevelItem(index)->text(kName)));
  BitBtn23->setEnabled(true);
}

void ProjectPage::DeleteSelectedSet() {
  const int index = SelectedIndex();
  if (index < 0) return;
  if (!AskYesNo(*services_.prompt, "确定要删除所选择的指令集吗？")) return;
  project_->Remove(static_cast<std::size_t>(index));
  ListView1->clearSelection();
  ShowProject();
}

bool ProjectPage::EditSet(const QString& caption, const InstructionSetRecord* current) {
  TFormAddExp dialog(*compiler_, results_, window());
  dialog.setWindowTitle(caption);
  if (current) {
    dialog.LabeledEdit1->setText(FromGbk(current->name));
    dialog.LabeledEdit2->setText(FromGbk(current->remark));
    const QStringList pieces = FromGbk(current->expressions).split(QLatin1Char(','));
    if (!pieces.isEmpty()) dialog.SetLines(pieces);
  } else {
    dialog.LabeledEdit2->setText(QStringLiteral("于") + SystemTimeText());
  }
  services_.run_dialog(dialog);
  return results_.FEditSetAccepted;
}

void ProjectPage::AddSet() {
  if (!EditSet(QStringLiteral("添加指令集"), nullptr)) return;
  project_->Add(EditedSet(results_));
  ShowProject();
  ListView1->setFocus();
  Select(ListView1->topLevelItemCount() - 1);
}

void ProjectPage::ModifySelectedSet() {
  const int index = SelectedIndex();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  if (!EditSet(QStringLiteral("修改指令集"), &project_->Sets()[at].record)) return;
  project_->Replace(at, EditedSet(results_));
  ShowProject();
  Select(index);
  ListView1->setFocus();
}

void ProjectPage::CompileProject() {
  if (!RequireMasterKey(*services_.controls, *services_.prompt)) return;
  UserPrompt& prompt = *services_.prompt;
  if (!project_->IsOpen()) {
    ShowWarning(prompt, kNoProjectText);
    return;
  }
  if (BitBtn23->isEnabled()) {
    if (!AskYesNo(prompt, "请将当前工程保存后，再进行编译操作！\r\r要保存当前工程吗？")) return;
    if (!SaveProject()) return;
  }
  if (prompt.Ask({"提示", "请确认已选择了正确的密匙后，再进行操作！", PromptIcon::Information,
                  PromptButtons::OkCancel, PromptAnswer::Ok}) != PromptAnswer::Ok)
    return;
  // Sets already compiled get new bytes, which breaks the file checks of code generated for them.
  if (project_->CompiledFileEnd() > 0 && !AskYesNo(prompt, RecompileQuestionText(project_->CompiledFile()), true))
    return;
  const CompileOutcome outcome =
      project_->Compile(*compiler_, Edit11->text().toStdString(), Edit12->text().toStdString());
  ShowProject();
  switch (outcome.status) {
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
