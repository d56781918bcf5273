// The instruction-set project page: new, open, save, add, modify, delete, rename and
// compile.
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "form_add_exp.h"
#include "form_main.h"
#include "form_warning_hint.h"
#include "keytool/compile_driver.h"
#include "keytool/compiler_control.h"
#include "keytool/error_texts.h"
#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/hint_flag.h"
#include "keytool/project_file.h"
#include "keytool/prompt.h"

namespace keytool {
namespace {

// Keeps an instruction-set project in the rows of ListView1, which serve as the working copy:
// NewItem turns a record into a row, and Records turns the rows back for saving and compiling.
// Edits to the sets end in MarkModified and successful saves in SetSaved; the state of BitBtn23
// then tells SavePrompt and the compile step whether something is unsaved. New and open call
// SavePrompt before they touch the list. Compiling needs the master key, an open project and a
// saved file, in that order. The values below are column numbers and must follow the order of the
// header labels.
enum Column { kName, kPosition, kLength, kRemark, kExpressions, kFlag };

// Records hold GBK bytes and list cells hold Unicode, so text crosses in two steps by way of
// UTF-8.
QString FromGbk(const std::string& text) { return QString::fromStdString(GbkToUtf8(text)); }
std::string ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Reports a finished in-place edit of a set's name.
class NameEditDelegate final : public QStyledItemDelegate {
 public:
  // The form is the parent and so deletes the delegate, which means the reference stays valid for
  // the delegate's life.
  NameEditDelegate(TFormMain& form) : QStyledItemDelegate(&form), form_(form) {}
  // Qt calls this when an edit is committed, not when it is cancelled with Escape. The base class
  // stores the text first, so the form is told once the row holds the new name. Committing an
  // unchanged name reports an edit too.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    form_.ListView1Edited();
  }

 private:
  TFormMain& form_;
};

}  // namespace

QWidget* TFormMain::BuildProjectPage() {
  auto* page = new QWidget(PageControl1);
  auto* layout = new QVBoxLayout(page);
  const char* names[6] = {"ComboBox3", "Edit11", "Edit12", "BitBtn2", "BitBtn7", "BitBtn9"};
  QGroupBox* keys = BuildKeyGroup(page, ComboBox3, Edit11, Edit12, BitBtn2, BitBtn7, BitBtn9, names);
  BitBtn22 = new QPushButton(QStringLiteral("编译(&D)"), keys);
  BitBtn22->setObjectName(QStringLiteral("BitBtn22"));
  BitBtn22->setEnabled(false);
  // The cast holds because BuildKeyGroup installs a QGridLayout; column 5 lies just past the
  // columns it fills.
  static_cast<QGridLayout*>(keys->layout())->addWidget(BitBtn22, 1, 5);
  layout->addWidget(keys);
  connect(ComboBox3, &QComboBox::currentTextChanged, this, &TFormMain::ComboBox3Change);
  connect(BitBtn7, &QPushButton::clicked, this, &TFormMain::BitBtn7Click);
  connect(BitBtn22, &QPushButton::clicked, this, &TFormMain::BitBtn22Click);

  Edit14 = new QLineEdit(QString::fromUtf8(kNoProjectText), page);
  Edit14->setObjectName(QStringLiteral("Edit14"));
  Edit14->setReadOnly(true);
  layout->addWidget(Edit14);

  auto* buttons = new QHBoxLayout;
  // Creates a button into the given member and appends it to the row, so the order of the calls is
  // the order on screen. At first just new and open are enabled; the others wait for a project, a
  // selection or a change.
  const auto button = [&](QPushButton*& target, const char* name, const char* caption, bool enabled) {
    target = new QPushButton(QString::fromUtf8(caption), page);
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
  connect(BitBtn17, &QPushButton::clicked, this, &TFormMain::BitBtn17Click);
  connect(BitBtn14, &QPushButton::clicked, this, &TFormMain::BitBtn14Click);
  connect(BitBtn21, &QPushButton::clicked, this, &TFormMain::BitBtn21Click);
  connect(BitBtn19, &QPushButton::clicked, this, &TFormMain::BitBtn19Click);
  connect(BitBtn18, &QPushButton::clicked, this, &TFormMain::N2Click);
  connect(BitBtn23, &QPushButton::clicked, this, &TFormMain::BitBtn23Click);

  ListView1 = new QTreeWidget(page);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Keeps a double click free for the modify dialog. Renaming starts from N1Click, which opens the
  // editor itself.
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setHeaderLabels({QStringLiteral("指令集名称"), QStringLiteral("位置"), QStringLiteral("长度"),
                              QStringLiteral("备注"), QStringLiteral("表达式"), QStringLiteral("标志")});
  ListView1->setColumnWidth(kName, 190);
  ListView1->setColumnWidth(kPosition, 55);
  ListView1->setColumnWidth(kRemark, 139);
  // Hidden, not dropped: Records and Memo1 read the expressions from this column, and the flag has
  // to survive from load to save.
  ListView1->setColumnHidden(kExpressions, true);
  ListView1->setColumnHidden(kFlag, true);
  ListView1->setItemDelegateForColumn(kName, new NameEditDelegate(*this));
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(ListView1, 1);
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormMain::ListView1SelectItem);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormMain::BitBtn19Click);

  PopupMenu1 = new QMenu(ListView1);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const auto item = [&](QAction*& target, const char* name, const char* caption) {
    target = PopupMenu1->addAction(QString::fromUtf8(caption));
    target->setObjectName(QString::fromLatin1(name));
    // The entries start disabled. ListView1SelectItem switches N1, N2 and E1 with the selection,
    // and PopupMenu1Popup sets N3 just before the menu appears.
    target->setEnabled(false);
  };
  item(N1, "N1", "重命名(&R)");
  PopupMenu1->addSeparator();
  item(N2, "N2", "删除(&D)...");
  item(N3, "N3", "添加(&A)...");
  item(E1, "E1", "修改(&E)…");
  connect(N1, &QAction::triggered, this, &TFormMain::N1Click);
  connect(N2, &QAction::triggered, this, &TFormMain::N2Click);
  connect(N3, &QAction::triggered, this, &TFormMain::BitBtn21Click);
  connect(E1, &QAction::triggered, this, &TFormMain::BitBtn19Click);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormMain::PopupMenu1Popup);
  // For a scrolling view the signal gives the point in viewport coordinates, so the viewport, not
  // the list, must map it to the screen.
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });

  layout->addWidget(new QLabel(QStringLiteral("所选指令集包含的运算表达式"), page));
  Memo1 = new QPlainTextEdit(page);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFixedHeight(48);
  layout->addWidget(Memo1);
  Memo5 = new QPlainTextEdit(page);
  Memo5->setObjectName(QStringLiteral("Memo5"));
  Memo5->setReadOnly(true);
  Memo5->setFixedHeight(64);
  Memo5->setPlainText(QStringLiteral(
      "说明：工程文件（.zpr）保存各指令集的名称、运算表达式、位置、长度与备注，相当于加密工程的"
      "源代码，不要随程序发布；编译后生成的同名加密文件（.Exp）保存经主锁加密的指令集，必须与"
      "应用程序的可执行文件放在同一目录下。"));
  layout->addWidget(Memo5);
  return page;
}

// The row has no owner until the caller puts it in the list. It starts unticked, as a tick marks a
// set that the last compile handled.
QTreeWidgetItem* TFormMain::NewItem(const InstructionSetRecord& record) {
  auto* item = new QTreeWidgetItem;
  item->setText(kName, FromGbk(record.name));
  item->setText(kPosition, FromGbk(record.position));
  item->setText(kLength, FromGbk(record.length));
  item->setText(kRemark, FromGbk(record.remark));
  item->setText(kExpressions, FromGbk(record.expressions));
  item->setText(kFlag, FromGbk(record.flag));
  // Without ItemIsEditable, editItem in N1Click could not open an editor on the name.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  item->setCheckState(kName, Qt::Unchecked);
  return item;
}

std::vector<InstructionSetRecord> TFormMain::Records() const {
  std::vector<InstructionSetRecord> records;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListView1->topLevelItem(i);
    // The fields go in the record's order, with expressions second, which is not the column order.
    // Record i comes from row i, and BitBtn22Click depends on that.
    records.push_back({ToGbk(item->text(kName)), ToGbk(item->text(kExpressions)),
                       ToGbk(item->text(kPosition)), ToGbk(item->text(kLength)),
                       ToGbk(item->text(kRemark)), ToGbk(item->text(kFlag))});
  }
  return records;
}

// Ticks are set by a successful compile; adding, changing or deleting a set clears them on all
// rows, as they no longer describe the project.
void TFormMain::SetAllChecked(bool state) {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    ListView1->topLevelItem(i)->setCheckState(kName, state ? Qt::Checked : Qt::Unchecked);
}

void TFormMain::MarkModified() {
  FModified = true;
  // More than display: SavePrompt and BitBtn22Click read this button's state to learn of unsaved
  // changes, so it must move together with FModified.
  BitBtn23->setEnabled(true);
}

void TFormMain::SetSaved() {
  FModified = false;
  BitBtn23->setEnabled(false);
}

void TFormMain::ShowProjectHint(const QString& path, bool is_new) {
  if (HintEnabled("F")) ShowProjectFileHint(QStringLiteral("F"), path, is_new, services_.run_dialog, this);
}

// True means the caller may go on and replace the project. With nothing unsaved there is no
// question; No gives true and drops the changes, Cancel gives false, and Yes gives the result of
// the save.
bool TFormMain::SavePrompt() {
  if (!BitBtn23->isEnabled()) return true;
  const PromptAnswer answer = services_.prompt->Ask(
      {"警告", "要保存工程文件：“" + Edit14->text().toStdString() + "”所作修改吗？", PromptIcon::Warning,
       PromptButtons::YesNoCancel, PromptAnswer::Yes});
  if (answer == PromptAnswer::Yes) return BitBtn23Click();  // a failed save stops here
  return answer == PromptAnswer::No;
}

// Returns an empty string both when the user cancels and when the files cannot be created; the
// second case has been reported by then.
QString TFormMain::CreateProjectFiles() {
  const QString chosen = services_.save_file_name(
      this, {QStringLiteral("新建"), QStringLiteral("工程文件(*.zpr);;所有文件(*.*)")});
  if (chosen.isEmpty()) return {};
  const std::string path = WithProjectExtension(chosen.toStdString());
  // The qualifier is needed because this member hides the free function of the same name. The path
  // with its extension settled is the one created and returned.
  if (!keytool::CreateProjectFiles(path)) {
    ShowIoError(QStringLiteral("Cannot create file \"%1\".").arg(QString::fromStdString(path)));
    return {};
  }
  return QString::fromStdString(path);
}

void TFormMain::LoadProject(const QString& path) {
  if (!QFileInfo::exists(path)) return;
  // Reading comes before clearing, so a file that cannot be read leaves the present rows in place.
  const auto records = ReadProjectFile(path.toStdString());
  if (!records) {
    ShowIoError(QStringLiteral("Cannot open file \"%1\".").arg(path));
    return;
  }
  ListView1->clear();
  Memo1->clear();
  for (const InstructionSetRecord& record : *records) ListView1->addTopLevelItem(NewItem(record));
}

// Attributes are cleared just for a file that exists, since a new one has none. If clearing fails,
// the write is not tried.
bool TFormMain::SaveProject(const QString& path) {
  const std::string file = path.toStdString();
  // A save that fails says so and keeps the project marked as modified.
  if ((FileExists(file) && !ClearFileAttributes(file)) || !WriteProjectFile(file, Records())) {
    ShowWarning(*services_.prompt, SaveFailureText(file));
    return false;
  }
  return true;
}

void TFormMain::BitBtn17Click() {
  if (!SavePrompt()) return;
  const QString path = CreateProjectFiles();
  // Nothing has been changed up to here, so cancelling or failing leaves the open project as it
  // was.
  if (path.isEmpty()) return;
  FProjectFile = path;
  Edit14->setText(path);
  ListView1->clear();
  Memo1->clear();
  SetSaved();
  BitBtn21->setEnabled(true);
  ShowProjectHint(path, true);
}

void TFormMain::BitBtn14Click() {
  if (!SavePrompt()) return;
  const QString path = services_.open_file_name(
      this, {QStringLiteral("打开"), QStringLiteral("工程文件(*.zpr);;所有文件(*.*)")});
  if (path.isEmpty()) return;
  // isFile also turns away a folder, which a plain test for existence would let through.
  if (!QFileInfo(path).isFile()) {
    ShowWarning(*services_.prompt, "选择的工程文件名不存在，请重新选择！");
    return;
  }
  LoadProject(path);
  FProjectFile = path;
  Edit14->setText(path);
  SetSaved();
  BitBtn21->setEnabled(true);
  ShowProjectHint(path, false);
}

// Serves as a slot and as a step of SavePrompt and BitBtn22Click, which need the result. On
// failure SetSaved is skipped, so the changes still count as unsaved.
bool TFormMain::BitBtn23Click() {
  if (!SaveProject(Edit14->text())) return false;
  SetSaved();
  return true;
}

void TFormMain::ListView1SelectItem() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  const bool any = !selected.isEmpty();
  // The list allows a single selection, so the first entry is the selected row; its expressions
  // come from the hidden column.
  Memo1->setPlainText(any ? selected.first()->text(kExpressions) : QString());
  BitBtn18->setEnabled(any);
  BitBtn19->setEnabled(any);
  for (QAction* action : {N1, N2, E1}) action->setEnabled(any);
}

// Taken from BitBtn21 as the menu opens, so adding by menu also needs a project that was created
// or opened.
void TFormMain::PopupMenu1Popup() { N3->setEnabled(BitBtn21->isEnabled()); }

void TFormMain::N1Click() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  if (!selected.isEmpty()) ListView1->editItem(selected.first(), kName);
}

void TFormMain::ListView1Edited() { MarkModified(); }

void TFormMain::N2Click() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty()) return;
  if (!AskYesNo(*services_.prompt, "确定要删除所选择的指令集吗？")) return;
  // Deleting a tree item also takes it out of its list, so no separate removal is needed. The
  // pointers in selected are dead from here on.
  qDeleteAll(selected);
  SetAllChecked(false);
  MarkModified();
  // Brings Memo1, the buttons and the menu into line with whatever is selected after the deletion.
  ListView1SelectItem();
}

void TFormMain::BitBtn21Click() {
  // The dialog receives this window twice, once as the place for its result, which is read below
  // from the FEditSet members and not from the dialog.
  TFormAddExp dialog(*compiler_, *this, this);
  dialog.setWindowTitle(QStringLiteral("添加指令集"));
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  // The remark starts as the current date in the system's short form and the time in its long
  // form, joined by a space.
  dialog.LabeledEdit2->setText(QStringLiteral("于") + locale.toString(now.date(), QLocale::ShortFormat) +
                               QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat));
  services_.run_dialog(dialog);
  if (!FEditSetAccepted) return;
  // A set not yet compiled has no position or length, and its flag is "f"; a successful compile
  // writes the three values into the row.
  InstructionSetRecord record{ToGbk(FEditSetName), ToGbk(FEditSetExpressions), "", "",
                              ToGbk(FEditSetRemark), "f"};
  QTreeWidgetItem* item = NewItem(record);
  ListView1->addTopLevelItem(item);
  ListView1->setFocus();
  ListView1->scrollToItem(item);
  // Making the row current also selects it, which runs ListView1SelectItem and so shows its
  // expressions and enables the buttons.
  ListView1->setCurrentItem(item);
  SetAllChecked(false);
  MarkModified();
}

void TFormMain::BitBtn19Click() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty()) return;
  QTreeWidgetItem* current = selected.first();
  TFormAddExp dialog(*compiler_, *this, this);
  dialog.setWindowTitle(QStringLiteral("修改指令集"));
  dialog.LabeledEdit1->setText(current->text(kName));
  dialog.LabeledEdit2->setText(current->text(kRemark));
  // The expressions are stored as one text joined by commas: "x,y" becomes the two lines "x" and
  // "y". An empty text gives one empty line, not none.
  const QStringList pieces = current->text(kExpressions).split(QLatin1Char(','));
  if (!pieces.isEmpty()) dialog.SetLines(pieces);
  services_.run_dialog(dialog);
  if (!FEditSetAccepted) return;
  const int index = ListView1->indexOfTopLevelItem(current);
  // The changed set goes back to the uncompiled state, without the position and length of its
  // former contents.
  InstructionSetRecord record{ToGbk(FEditSetName), ToGbk(FEditSetExpressions), "", "",
                              ToGbk(FEditSetRemark), "f"};
  QTreeWidgetItem* item = NewItem(record);
  // takeTopLevelItem detaches the row without freeing it, hence the delete; current is dead
  // afterwards. The index was taken beforehand, so the new row lands in the same place and the
  // order of the sets is kept.
  delete ListView1->takeTopLevelItem(index);
  ListView1->insertTopLevelItem(index, item);
  SetAllChecked(false);
  MarkModified();
  ListView1->setCurrentItem(item);
  ListView1->setFocus();
}

// A missing control and a version other than 17 are treated alike and give the same error. The
// control is released on return, so it is not held during the compile.
bool TFormMain::RequireMasterKey() {
  const std::unique_ptr<MasterKeyControl> master = services_.controls->CreateMasterKeyControl();
  if (master && master->Version() == 17) return true;
  ShowError(*services_.prompt, -10192);
  return false;
}

// Runs the checks first, and each can end the action with the list untouched. The compile then
// works on a copy of the records, and its values reach the rows only when the outcome is Compiled.
void TFormMain::BitBtn22Click() {
  if (!RequireMasterKey()) return;
  UserPrompt& prompt = *services_.prompt;
  if (FProjectFile.isEmpty()) {
    ShowWarning(prompt, kNoProjectText);
    return;
  }
  // Unsaved changes must be saved, not skipped: declining the question or a failed save ends the
  // compile.
  if (BitBtn23->isEnabled()) {
    if (!AskYesNo(prompt, "请将当前工程保存后，再进行编译操作！\r\r要保存当前工程吗？")) return;
    if (!BitBtn23Click()) return;
  }
  if (prompt.Ask({"提示", "请确认已选择了正确的密匙后，再进行操作！", PromptIcon::Information,
                  PromptButtons::OkCancel, PromptAnswer::Ok}) != PromptAnswer::Ok)
    return;

  std::vector<InstructionSetRecord> records = Records();
  const CompileOutcome outcome = CompileProject(records, *compiler_, Edit11->text().toStdString(),
                                                Edit12->text().toStdString(), FProjectFile.toStdString());
  switch (outcome.status) {
    // Names the set that failed and the compiler's message, then clears the ticks left by an
    // earlier compile. A failed write, below, leaves the ticks alone.
    case CompileOutcome::Status::SetFailed:
      ShowWarning(prompt, CompileFailureText(outcome.failed_set, outcome.compiler_message));
      SetAllChecked(false);
      return;
    case CompileOutcome::Status::WriteFailed:
      ShowWarning(prompt, SaveFailureText(outcome.failed_path));
      return;
    case CompileOutcome::Status::Compiled:
      break;
  }
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListView1->topLevelItem(i);
    // Matches by position, so CompileProject must leave the number and order of the records as
    // Records built them.
    const InstructionSetRecord& record = records[static_cast<std::size_t>(i)];
    item->setText(kPosition, FromGbk(record.position));
    item->setText(kLength, FromGbk(record.length));
    item->setText(kFlag, FromGbk(record.flag));
    item->setCheckState(kName, Qt::Checked);
  }
  // The new cell values do not pass through MarkModified, and this leaves the project marked as
  // saved after the compile.
  SetSaved();
  ShowInformation(prompt, "提示", "已完成编译操作！");
}

}  // namespace keytool
