/*
 * Runs a dialog in which a set of statements is edited, one per grid row, and checked before it is
 * handed over. Keys reach ValueListEditor1KeyPress by two ways: from the delegate while a cell
 * editor is open, and from the dialog's event filter while the grid itself has the focus. Edits
 * are collected in FDialogModified, which starts afresh in FormShow. On confirmation ValidateGrid
 * sends the rows through ValidateLines and shows the messages, and a non-empty result goes into
 * the caller's results object before the dialog closes.
 */
#include "form_add_exp.h"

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

#include "keytool/syntax_checker.h"

namespace keytool {
namespace {

// Lets the dialog see Enter and Backspace while a cell is being edited.
class GridDelegate final : public QStyledItemDelegate {
 public:
  GridDelegate(TFormAddExp& form) : QStyledItemDelegate(&form), form_(form) {}

 protected:
  // Runs for the events of an open cell editor, ahead of the editor itself. Returning true
  // swallows the key; whatever is not handled here goes on to the standard delegate.
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      auto* line = qobject_cast<QLineEdit*>(editor);
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The order matters: the text is stored while the editor still belongs to its row, then
        // the editor is closed, and only then is a row inserted and its own editor opened. NoHint
        // keeps the view from choosing a next cell itself.
        emit commitData(line);
        emit closeEditor(line, QAbstractItemDelegate::NoHint);
        form_.ValueListEditor1KeyPress(key);
        return true;
      }
      // Esc is the dialog's cancel key, also while a cell is being edited.
      if (key == Qt::Key_Escape) {
        // Closes without commitData, so text typed since the editor opened is dropped before the
        // dialog is rejected.
        emit closeEditor(line, QAbstractItemDelegate::RevertModelCache);
        form_.BitBtn2Click();
        return true;
      }
      if (key == Qt::Key_Backspace && line && line->text().isEmpty()) {
        // A line just erased in the cell is empty before its text has reached the grid.
        emit commitData(line);
        // False means the row was kept, as with the last remaining one; the key then takes its
        // normal way through the base class.
        if (form_.ValueListEditor1KeyPress(key)) return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  TFormAddExp& form_;
};

// The statement grid, whose cell editor is opened where it is not open yet (the view's
// editItem warns when it is, as after a new current cell has opened it by itself).
class StatementGrid final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Works by model index rather than by item, so a cell without an item can be opened too.
  // AllEditTriggers makes the call independent of the triggers set on the grid.
  void EditCell(int row, int column) { edit(model()->index(row, column), AllEditTriggers, nullptr); }
};

// Enabled but neither editable nor selectable, so the line numbers cannot be typed over. The
// caller passes the item to the grid, which then owns it.
QTableWidgetItem* KeyItem(int number) {
  auto* item = new QTableWidgetItem(QString::number(number));
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TFormAddExp::TFormAddExp(CompilerControl& compiler, EditSetResults& results, QWidget* parent)
    : QDialog(parent), compiler_(compiler), results_(results) {
  setObjectName(QStringLiteral("FormAddExp"));
  auto* layout = new QVBoxLayout(this);
  auto* name_label = new QLabel(QStringLiteral("指令集名称："), this);
  LabeledEdit1 = new QLineEdit(this);
  LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
  name_label->setBuddy(LabeledEdit1);
  auto* remark_label = new QLabel(QStringLiteral("描述与备注："), this);
  LabeledEdit2 = new QLineEdit(this);
  LabeledEdit2->setObjectName(QStringLiteral("LabeledEdit2"));
  remark_label->setBuddy(LabeledEdit2);
  for (QWidget* w : {static_cast<QWidget*>(name_label), static_cast<QWidget*>(LabeledEdit1),
                     static_cast<QWidget*>(remark_label), static_cast<QWidget*>(LabeledEdit2)})
    layout->addWidget(w);

  ValueListEditor1 = new StatementGrid(1, 2, this);
  ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
  ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("运算表达式")});
  ValueListEditor1->setColumnWidth(0, 63);
  ValueListEditor1->setColumnWidth(1, 204);
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor1->verticalHeader()->setSectionsMovable(true);  // rows can be dragged
  ValueListEditor1->setItemDelegate(new GridDelegate(*this));
  // A cell opens for editing as soon as it is pressed, so that keys typed right after the
  // click reach it (a click on the current cell would otherwise wait for a double click).
  ValueListEditor1->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  connect(ValueListEditor1, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (index.column() == 1) static_cast<StatementGrid*>(ValueListEditor1)->EditCell(index.row(), 1);
  });
  // The row headers are only the handles by which rows are dragged: the key column numbers
  // the lines already.
  connect(ValueListEditor1->model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            // Runs for inserted rows whether they come from Enter, a drag or SetLines. An empty
            // header item replaces the row number that Qt would otherwise show there.
            for (int r = first; r <= last; ++r) ValueListEditor1->setVerticalHeaderItem(r, new QTableWidgetItem);
          });
  ValueListEditor1->setVerticalHeaderItem(0, new QTableWidgetItem);
  ValueListEditor1->setItem(0, 0, KeyItem(1));
  ValueListEditor1->setItem(0, 1, new QTableWidgetItem(QString()));
  // Wide enough for both columns beside the handles and a vertical scroll bar.
  ValueListEditor1->setMinimumWidth(63 + 204 + 2 * ValueListEditor1->frameWidth() +
                                    ValueListEditor1->verticalHeader()->sizeHint().width() +
                                    style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Catches Enter and Backspace when no cell editor is open; with one open, the keys go to the
  // editor and GridDelegate handles them.
  ValueListEditor1->installEventFilter(this);
  layout->addWidget(ValueListEditor1);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The memo takes just the height the grid gives up: 258 - 145 = 113 pixels.
  Memo1->setFixedHeight(kGridTall - kGridShort);
  // Wide enough for the longest message of the own check on a line of two digits.
  Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(
                             QStringLiteral("第99行语法错误,原因：运算符后数值不在0-255之间或是无效整数")) +
                         2 * Memo1->frameWidth() + 2 * static_cast<int>(Memo1->document()->documentMargin()) +
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The dialog keeps its width when the messages show.
  ValueListEditor1->setMinimumWidth(std::max(ValueListEditor1->minimumWidth(), Memo1->minimumWidth()));
  layout->addWidget(Memo1);
  // Has to follow the creation of Memo1, because it also sets the memo's visibility.
  SetGridHeight(kGridTall);

  auto* buttons = new QHBoxLayout;
  BitBtn3 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setEnabled(false);
  BitBtn1 = new QPushButton(QStringLiteral("语法修整"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* button : {BitBtn3, BitBtn1, BitBtn2}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them instead of serving the grid.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  connect(LabeledEdit1, &QLineEdit::textChanged, this, &TFormAddExp::LabeledEdit1Change);
  connect(LabeledEdit2, &QLineEdit::textChanged, this, &TFormAddExp::LabeledEdit2Change);
  // Connected after the first row has been filled, so building the grid does not call the slot.
  connect(ValueListEditor1, &QTableWidget::itemChanged, this, &TFormAddExp::ValueListEditor1StringsChange);
  connect(ValueListEditor1->verticalHeader(), &QHeaderView::sectionMoved, this, &TFormAddExp::RowMoved);
  connect(BitBtn3, &QPushButton::clicked, this, &TFormAddExp::BitBtn3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormAddExp::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFormAddExp::BitBtn2Click);
}

void TFormAddExp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, for example when a minimised window is
  // restored. Running FormShow then would forget the edits made so far.
  if (!event->spontaneous()) FormShow();
}

// Starts an editing session. Acceptance is cleared first, so leaving the dialog by any way other
// than a successful BitBtn3Click leaves it false for the caller. From shown_ on, grid changes
// count as edits.
void TFormAddExp::FormShow() {
  results_.FEditSetAccepted = false;
  FDialogModified = false;
  shown_ = true;
  EditCurrent();
}

void TFormAddExp::SetGridHeight(int height) {
  ValueListEditor1->setFixedHeight(height);
  // The memo lies under the grid's lower part: it shows only while the grid is short.
  Memo1->setVisible(height == kGridShort);
}

// Gives each row a new key item; setItem deletes the old one. The replacement also emits
// itemChanged, so once the dialog is shown, renumbering by itself marks the set as modified.
void TFormAddExp::Renumber() {
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) ValueListEditor1->setItem(r, 0, KeyItem(r + 1));
}

// Puts the current cell in the statement column and opens it. Without a current row (-1) it takes
// the first one, and with no rows it does nothing. While the dialog is hidden only the current
// cell is set; FormShow calls this again when it appears.
void TFormAddExp::EditCurrent() {
  if (ValueListEditor1->rowCount() == 0) return;
  int row = ValueListEditor1->currentRow();
  if (row < 0) row = 0;
  ValueListEditor1->setCurrentCell(row, 1);
  if (isVisible()) static_cast<StatementGrid*>(ValueListEditor1)->EditCell(row, 1);
}

void TFormAddExp::SetLines(const QStringList& lines) {
  // Silences the grid's itemChanged, so loading does not count as an edit. The model is a separate
  // object and still emits rowsInserted, so the new rows get their empty header items.
  const QSignalBlocker block(ValueListEditor1);
  ValueListEditor1->setRowCount(0);
  ValueListEditor1->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    ValueListEditor1->setItem(r, 0, KeyItem(r + 1));
    ValueListEditor1->setItem(r, 1, new QTableWidgetItem(lines[r]));
  }
}

// Entry r is always row r: a cell without an item gives an empty string instead of being skipped,
// which keeps positions in step with the line numbers.
QStringList TFormAddExp::Lines() const {
  QStringList lines;
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
    const QTableWidgetItem* item = ValueListEditor1->item(r, 1);
    lines << (item ? item->text() : QString());
  }
  return lines;
}

// A name of blanks alone keeps the confirm button off. The focus test separates typing from text
// set by code: both update the button, but only typing marks the set as modified.
void TFormAddExp::LabeledEdit1Change() {
  BitBtn3->setEnabled(!LabeledEdit1->text().trimmed().isEmpty());
  if (LabeledEdit1->hasFocus()) FDialogModified = true;
}

void TFormAddExp::LabeledEdit2Change() {
  if (LabeledEdit2->hasFocus()) FDialogModified = true;
}

void TFormAddExp::ValueListEditor1StringsChange() {
  // The caller fills the grid before the dialog is shown; only later changes are edits.
  if (shown_ && !moving_) FDialogModified = true;
}

// Turns a header drag into a real move of the row in the model, since Lines and the other methods
// read rows in model order. Dragging the first of A, B, C to the end gives old_visual 0 and
// new_visual 2: the header is put back, row 0 is removed, leaving B, C, and a row inserted at 2
// gives B, C, A.
void TFormAddExp::RowMoved(int /*logical*/, int old_visual, int new_visual) {
  if (moving_) return;
  // Moving the section back emits sectionMoved again, which would re-enter this method without the
  // flag. It also keeps the item changes below from being reported one by one.
  moving_ = true;
  QHeaderView* header = ValueListEditor1->verticalHeader();
  header->moveSection(new_visual, old_visual);  // keep the header in model order
  // takeItem hands over ownership, so the items survive removeRow, which deletes whatever is still
  // in the row.
  QTableWidgetItem* key = ValueListEditor1->takeItem(old_visual, 0);
  QTableWidgetItem* value = ValueListEditor1->takeItem(old_visual, 1);
  ValueListEditor1->removeRow(old_visual);
  ValueListEditor1->insertRow(new_visual);
  ValueListEditor1->setItem(new_visual, 0, key);
  ValueListEditor1->setItem(new_visual, 1, value);
  moving_ = false;
  if (shown_) FDialogModified = true;
}

// Acts on the texts stored in the grid, not on those in an open editor, so the delegate commits
// its text before calling. True tells the caller to swallow the key.
bool TFormAddExp::ValueListEditor1KeyPress(int key) {
  const int n = ValueListEditor1->rowCount();
  const int y = std::max(ValueListEditor1->currentRow(), 0);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // With the second of three rows current, y is 1: the new row goes in at index 2, the old third
    // row moves to index 3, and Renumber makes the keys 1 to 4.
    ValueListEditor1->insertRow(y + 1);
    ValueListEditor1->setItem(y + 1, 1, new QTableWidgetItem(QString()));
    Renumber();
    ValueListEditor1->setCurrentCell(y + 1, 1);
    ValueListEditor1->setFocus();
    EditCurrent();
    return true;
  }
  if (key == Qt::Key_Backspace) {
    const QTableWidgetItem* value = ValueListEditor1->item(y, 1);
    // The last row is never deleted, and a row with text leaves Backspace to its usual work. A
    // cell without an item counts as empty.
    if (n < 2 || (value && !value->text().isEmpty())) return false;
    ValueListEditor1->removeRow(y);
    Renumber();
    // Goes to the line above, or stays on the first: deleting the third of four rows (y = 2)
    // selects index 1, deleting the first selects index 0.
    ValueListEditor1->setCurrentCell(y > 0 ? y - 1 : 0, 1);
    if (shown_) FDialogModified = true;
    EditCurrent();
    return true;
  }
  return false;
}

bool TFormAddExp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ValueListEditor1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) &&
        ValueListEditor1KeyPress(key))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Appends to the memo without clearing it, so callers clear it first. FErrorText keeps its earlier
// value when the check gives no reason. An accepted check restores the tall grid and hides the
// memo; otherwise the grid shrinks to make room for the messages.
QString TFormAddExp::ValidateGrid() {
  std::vector<std::string> cells;
  for (const QString& line : Lines()) cells.push_back(line.toStdString());
  const GridCheck check = ValidateLines(cells, compiler_);
  if (!check.last_reason.empty()) FErrorText = QString::fromStdString(check.last_reason);
  for (const std::string& line : check.memo_lines) Memo1->appendPlainText(QString::fromStdString(line));
  // The first messages first.
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->ensureCursorVisible();
  SetGridHeight(check.accepted() ? kGridTall : kGridShort);
  return QString::fromStdString(check.expressions);
}

void TFormAddExp::BitBtn3Click() {
  // With nothing edited, confirming acts as cancelling: no check runs and FEditSetAccepted stays
  // false from FormShow.
  if (!FDialogModified) {
    reject();
    return;
  }
  Memo1->clear();
  const QString expressions = ValidateGrid();
  // An empty result keeps the dialog open, with the rows as they are and the results untouched.
  if (expressions.isEmpty()) return;
  // The results are complete before accept() closes the dialog, so whoever waits for it can read
  // them at once.
  results_.FEditSetAccepted = true;
  results_.FEditSetName = LabeledEdit1->text();
  results_.FEditSetRemark = LabeledEdit2->text();
  results_.FEditSetExpressions = expressions;
  accept();
}

// Rewrites each statement with StripLine and then checks the grid for its messages and height
// alone; the returned text is dropped and the dialog stays open. Setting a text equal to the old
// one emits no itemChanged, so a grid that needs no change is not marked as modified.
void TFormAddExp::BitBtn1Click() {
  Memo1->clear();
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
    QTableWidgetItem* item = ValueListEditor1->item(r, 1);
    if (item) item->setText(QString::fromStdString(StripLine(item->text().toStdString())));
  }
  ValidateGrid();
}

void TFormAddExp::BitBtn2Click() { reject(); }

}  // namespace keytool
