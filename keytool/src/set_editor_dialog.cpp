/*
 * Edits an instruction set as numbered grid rows and hands it back only after the whole grid has
 * been checked. The constructor builds and wires the widgets, then fills them from the draft;
 * showing the dialog clears the result and starts counting edits. Keys reach GridKeyPress by two
 * routes: through GridDelegate while a cell editor is open, and through the dialog's event filter
 * while the grid itself has the focus. OK runs ValidateGrid and stores result_ on success, but
 * with modified_ still false it acts as Cancel.
 */
#include "set_editor_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <functional>

#include "keytool/syntax_checker.h"

namespace keytool {
namespace {

// Lets the dialog see Enter, Backspace and Esc while a cell is being edited.
class GridDelegate final : public QStyledItemDelegate {
 public:
  // grid_key returns true when it has used the key; cancel closes the dialog. Both are called from
  // inside the editor's event handling.
  GridDelegate(QObject* parent, std::function<bool(int)> grid_key, std::function<void()> cancel)
      : QStyledItemDelegate(parent), grid_key_(std::move(grid_key)), cancel_(std::move(cancel)) {}

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      auto* line = qobject_cast<QLineEdit*>(editor);
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The typed text must be in the grid and the editor closed before grid_key_ inserts a row
        // and opens the next editor. Returning true keeps the base delegate from handling the same
        // Enter again.
        emit commitData(line);
        emit closeEditor(line, QAbstractItemDelegate::NoHint);
        grid_key_(key);
        return true;
      }
      // Esc is the dialog's cancel key, also while a cell is being edited.
      if (key == Qt::Key_Escape) {
        // The text being typed is dropped, not committed, since the dialog is about to be
        // rejected.
        emit closeEditor(line, QAbstractItemDelegate::RevertModelCache);
        cancel_();
        return true;
      }
      if (key == Qt::Key_Backspace && line && line->text().isEmpty()) {
        // A line just erased in the cell is empty before its text has reached the grid.
        emit commitData(line);
        // When false, as on the sole remaining line, the key goes on to the editor as an ordinary
        // Backspace.
        if (grid_key_(key)) return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  std::function<bool(int)> grid_key_;
  std::function<void()> cancel_;
};

// The statement grid, whose cell editor is opened where it is not open yet (the view's
// editItem warns when it is, as after a new current cell has opened it by itself).
class StatementGrid final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Makes the view's protected edit overload callable from the dialog. Callers cast
  // statement_grid_ to this type, which holds because BuildGrid creates it as a StatementGrid.
  void EditCell(int row, int column) { edit(model()->index(row, column), AllEditTriggers, nullptr); }
};

// Enabled but neither editable nor selectable, so a line number cannot be typed over. The grid
// owns the item once setItem has taken it.
QTableWidgetItem* KeyItem(int number) {
  auto* item = new QTableWidgetItem(QString::number(number));
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

// The build order matters: BuildMessageList already uses the grid. Wiring comes before filling so
// that a draft's name enables OK through NameChanged; the fields have no focus yet, so modified_
// stays false. The compiler is kept by reference and must outlive the dialog.
SetEditorDialog::SetEditorDialog(CompilerControl& compiler, const SetDraft& draft, QWidget* parent)
    : QDialog(parent), compiler_(compiler) {
  setObjectName(QStringLiteral("setEditorDialog"));
  auto* layout = new QVBoxLayout(this);
  BuildNameFields(layout);
  BuildGrid(layout);
  BuildMessageList(layout);
  BuildButtons(layout);
  Wire();
  // What the dialog starts with is no edit: it is filled before it is shown.
  name_edit_->setText(draft.name);
  remark_edit_->setText(draft.remark);
  SetLines(draft.lines);
}

void SetEditorDialog::BuildNameFields(QVBoxLayout* layout) {
  auto* name_label = new QLabel(QStringLiteral("指令集名称："), this);
  name_edit_ = new QLineEdit(this);
  name_edit_->setObjectName(QStringLiteral("nameEdit"));
  name_label->setBuddy(name_edit_);
  auto* remark_label = new QLabel(QStringLiteral("描述与备注："), this);
  remark_edit_ = new QLineEdit(this);
  remark_edit_->setObjectName(QStringLiteral("remarkEdit"));
  remark_label->setBuddy(remark_edit_);
  for (QWidget* w : {static_cast<QWidget*>(name_label), static_cast<QWidget*>(name_edit_),
                     static_cast<QWidget*>(remark_label), static_cast<QWidget*>(remark_edit_)})
    layout->addWidget(w);
}

void SetEditorDialog::BuildGrid(QVBoxLayout* layout) {
  // Starts with one row, which SetLines replaces with the draft's lines.
  statement_grid_ = new StatementGrid(1, 2, this);
  statement_grid_->setObjectName(QStringLiteral("statementGrid"));
  statement_grid_->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("运算表达式")});
  statement_grid_->setColumnWidth(0, 63);
  statement_grid_->setColumnWidth(1, 204);
  statement_grid_->horizontalHeader()->setStretchLastSection(true);
  statement_grid_->verticalHeader()->setSectionsMovable(true);  // rows can be dragged
  statement_grid_->setItemDelegate(new GridDelegate(
      this, [this](int key) { return GridKeyPress(key); }, [this] { reject(); }));
  // A cell opens for editing as soon as it is pressed, so that keys typed right after the
  // click reach it (a click on the current cell would otherwise wait for a double click).
  statement_grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // A press on the number column opens no editor.
  connect(statement_grid_, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (index.column() == 1) static_cast<StatementGrid*>(statement_grid_)->EditCell(index.row(), 1);
  });
  // The row headers are only the handles by which rows are dragged: the key column numbers
  // the lines already.
  connect(statement_grid_->model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r) statement_grid_->setVerticalHeaderItem(r, new QTableWidgetItem);
          });
  // Row 0 was created with the grid, before rowsInserted was connected, so it gets its blank
  // header here. Without an item, Qt would show the row number in the header.
  statement_grid_->setVerticalHeaderItem(0, new QTableWidgetItem);
  statement_grid_->setItem(0, 0, KeyItem(1));
  statement_grid_->setItem(0, 1, new QTableWidgetItem(QString()));
  // Wide enough for both columns beside the handles and a vertical scroll bar.
  statement_grid_->setMinimumWidth(63 + 204 + 2 * statement_grid_->frameWidth() +
                                   statement_grid_->verticalHeader()->sizeHint().width() +
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Catches keys while no cell editor has the focus; an open editor's keys go through
  // GridDelegate.
  statement_grid_->installEventFilter(this);
  layout->addWidget(statement_grid_);
}

void SetEditorDialog::BuildMessageList(QVBoxLayout* layout) {
  message_list_ = new QPlainTextEdit(this);
  message_list_->setObjectName(QStringLiteral("messageList"));
  message_list_->setReadOnly(true);
  message_list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // 258 - 145 = 113 pixels, just what the grid gives up when it becomes short.
  message_list_->setFixedHeight(kGridTall - kGridShort);
  // Wide enough for the longest message of the own check on a line of two digits.
  message_list_->setMinimumWidth(message_list_->fontMetrics().horizontalAdvance(
                                     QStringLiteral("第99行语法错误,原因：运算符后数值不在0-255之间或是无效整数")) +
                                 2 * message_list_->frameWidth() +
                                 2 * static_cast<int>(message_list_->document()->documentMargin()) +
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The dialog keeps its width when the messages show.
  statement_grid_->setMinimumWidth(std::max(statement_grid_->minimumWidth(), message_list_->minimumWidth()));
  layout->addWidget(message_list_);
  // Comes last because it sets the grid's height and hides the message list, so both must exist.
  SetGridHeight(kGridTall);
}

void SetEditorDialog::BuildButtons(QVBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  ok_button_ = new QPushButton(QStringLiteral("确定"), this);
  ok_button_->setObjectName(QStringLiteral("okButton"));
  // NameChanged enables it once the name is more than blanks.
  ok_button_->setEnabled(false);
  tidy_button_ = new QPushButton(QStringLiteral("语法修整"), this);
  tidy_button_->setObjectName(QStringLiteral("tidyButton"));
  cancel_button_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_button_->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {ok_button_, tidy_button_, cancel_button_}) {
    // Otherwise Enter in the name or remark field would press a button.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

void SetEditorDialog::Wire() {
  connect(name_edit_, &QLineEdit::textChanged, this, &SetEditorDialog::NameChanged);
  connect(remark_edit_, &QLineEdit::textChanged, this, &SetEditorDialog::RemarkChanged);
  connect(statement_grid_, &QTableWidget::itemChanged, this, &SetEditorDialog::StatementsChanged);
  connect(statement_grid_->verticalHeader(), &QHeaderView::sectionMoved, this, &SetEditorDialog::RowMoved);
  connect(ok_button_, &QPushButton::clicked, this, &SetEditorDialog::Confirm);
  connect(tidy_button_, &QPushButton::clicked, this, &SetEditorDialog::TidySyntax);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void SetEditorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimized window. It must
  // not clear modified_ in the middle of editing.
  if (!event->spontaneous()) Shown();
}

// Begins an editing session. From here on shown_ lets StatementsChanged count grid changes as
// edits, so the flags are set before a cell is opened.
void SetEditorDialog::Shown() {
  result_.reset();
  modified_ = false;
  shown_ = true;
  EditCurrent();
}

void SetEditorDialog::SetGridHeight(int height) {
  statement_grid_->setFixedHeight(height);
  // The memo lies under the grid's lower part: it shows only while the grid is short.
  message_list_->setVisible(height == kGridShort);
}

// Puts 1 to n in the number column after rows were added or removed. setItem deletes the item it
// replaces, and a freshly inserted row gets its first number item here.
void SetEditorDialog::Renumber() {
  for (int r = 0; r < statement_grid_->rowCount(); ++r) statement_grid_->setItem(r, 0, KeyItem(r + 1));
}

void SetEditorDialog::EditCurrent() {
  if (statement_grid_->rowCount() == 0) return;
  // -1 when no cell is current yet; the first row is then used.
  int row = statement_grid_->currentRow();
  if (row < 0) row = 0;
  statement_grid_->setCurrentCell(row, 1);
  // Making a cell current that already was current triggers no editing, so the editor is opened
  // explicitly. Before the dialog is visible, only the current cell is set.
  if (isVisible()) static_cast<StatementGrid*>(statement_grid_)->EditCell(row, 1);
}

void SetEditorDialog::SetLines(const QStringList& lines) {
  // Silences the grid's own itemChanged, so filling is no edit. The model's rowsInserted is not
  // blocked, and the new rows still get their blank headers.
  const QSignalBlocker block(statement_grid_);
  statement_grid_->setRowCount(0);
  statement_grid_->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    statement_grid_->setItem(r, 0, KeyItem(r + 1));
    statement_grid_->setItem(r, 1, new QTableWidgetItem(lines[r]));
  }
}

QStringList SetEditorDialog::Lines() const {
  QStringList lines;
  for (int r = 0; r < statement_grid_->rowCount(); ++r) {
    const QTableWidgetItem* item = statement_grid_->item(r, 1);
    // A cell without an item counts as an empty line, so list positions stay equal to grid rows.
    lines << (item ? item->text() : QString());
  }
  return lines;
}

void SetEditorDialog::NameChanged() {
  ok_button_->setEnabled(!name_edit_->text().trimmed().isEmpty());
  // Focus tells typing from setText: the constructor's fill happens without focus and is no edit.
  if (name_edit_->hasFocus()) modified_ = true;
}

void SetEditorDialog::RemarkChanged() {
  if (remark_edit_->hasFocus()) modified_ = true;
}

void SetEditorDialog::StatementsChanged() {
  // The caller fills the grid before the dialog is shown; only later changes are edits.
  if (shown_ && !moving_) modified_ = true;
}

// Turns a dragged header into a real move of the row, so that Lines reads the rows in the order
// seen. For rows A B C D, dragging A from 0 to 2 removes row 0, leaving B C D, then inserts at 2,
// giving B C A D; new_visual needs no adjustment for the removal.
void SetEditorDialog::RowMoved(int /*logical*/, int old_visual, int new_visual) {
  // The moveSection below emits sectionMoved again; the guard stops that from moving the row a
  // second time.
  if (moving_) return;
  moving_ = true;
  QHeaderView* header = statement_grid_->verticalHeader();
  header->moveSection(new_visual, old_visual);  // keep the header in model order
  // Taking the items hands them over from the grid, so removeRow does not delete them; setItem
  // gives them back.
  QTableWidgetItem* key = statement_grid_->takeItem(old_visual, 0);
  QTableWidgetItem* value = statement_grid_->takeItem(old_visual, 1);
  statement_grid_->removeRow(old_visual);
  statement_grid_->insertRow(new_visual);
  statement_grid_->setItem(new_visual, 0, key);
  statement_grid_->setItem(new_visual, 1, value);
  moving_ = false;
  // StatementsChanged ignored the changes made while moving_ was set, so the move is counted as an
  // edit here.
  if (shown_) modified_ = true;
}

bool SetEditorDialog::GridKeyPress(int key) {
  const int n = statement_grid_->rowCount();
  const int y = std::max(statement_grid_->currentRow(), 0);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    statement_grid_->insertRow(y + 1);
    // Emits itemChanged, by which the new line counts as an edit.
    statement_grid_->setItem(y + 1, 1, new QTableWidgetItem(QString()));
    Renumber();
    statement_grid_->setCurrentCell(y + 1, 1);
    statement_grid_->setFocus();
    EditCurrent();
    return true;
  }
  if (key == Qt::Key_Backspace) {
    const QTableWidgetItem* value = statement_grid_->item(y, 1);
    // The last line is never deleted, and a line with text keeps its Backspace for the editor.
    if (n < 2 || (value && !value->text().isEmpty())) return false;
    statement_grid_->removeRow(y);
    Renumber();
    // The line above becomes current: deleting row 2 goes to row 1, deleting row 0 stays at 0.
    statement_grid_->setCurrentCell(y > 0 ? y - 1 : 0, 1);
    if (shown_) modified_ = true;
    EditCurrent();
    return true;
  }
  return false;
}

bool SetEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == statement_grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) && GridKeyPress(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Appends to the message list without clearing it, so callers clear it first. The grid becomes
// short, revealing the messages, when the check does not accept the lines.
QString SetEditorDialog::ValidateGrid() {
  std::vector<std::string> cells;
  for (const QString& line : Lines()) cells.push_back(line.toStdString());
  const GridCheck check = ValidateLines(cells, compiler_);
  for (const std::string& line : check.memo_lines) message_list_->appendPlainText(QString::fromStdString(line));
  // The first messages first.
  message_list_->moveCursor(QTextCursor::Start);
  message_list_->ensureCursorVisible();
  SetGridHeight(check.accepted() ? kGridTall : kGridShort);
  return QString::fromStdString(check.expressions);
}

void SetEditorDialog::Confirm() {
  if (!modified_) {
    reject();
    return;
  }
  message_list_->clear();
  const QString expressions = ValidateGrid();
  // Not accepted: the dialog stays open for correction.
  if (expressions.isEmpty()) return;
  // Set before accept, so the result is there when the dialog reports that it was accepted.
  result_ = EditedSet{name_edit_->text(), remark_edit_->text(), expressions};
  accept();
}

// Runs StripLine over each statement in place, then checks the grid to refresh messages and
// height. The expressions are not used and the dialog stays open. A text that changes counts as an
// edit through itemChanged.
void SetEditorDialog::TidySyntax() {
  message_list_->clear();
  for (int r = 0; r < statement_grid_->rowCount(); ++r) {
    QTableWidgetItem* item = statement_grid_->item(r, 1);
    if (item) item->setText(QString::fromStdString(StripLine(item->text().toStdString())));
  }
  ValidateGrid();
}

}  // namespace keytool
