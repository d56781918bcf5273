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

#include "keytool/syntax_checker.h"

namespace keytool {
namespace {

// Lets the dialog see Enter and Backspace while a cell is being edited.
class GridDelegate final : public QStyledItemDelegate {
 public:
  GridDelegate(SetEditorDialog& form) : QStyledItemDelegate(&form), form_(form) {}

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      auto* line = qobject_cast<QLineEdit*>(editor);
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit commitData(line);
        emit closeEditor(line, QAbstractItemDelegate::NoHint);
        form_.GridKeyPress(key);
        return true;
      }
      // Esc is the dialog's cancel key, also while a cell is being edited.
      if (key == Qt::Key_Escape) {
        emit closeEditor(line, QAbstractItemDelegate::RevertModelCache);
        form_.Cancel();
        return true;
      }
      if (key == Qt::Key_Backspace && line && line->text().isEmpty()) {
        // A line just erased in the cell is empty before its text has reached the grid.
        emit commitData(line);
        if (form_.GridKeyPress(key)) return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  SetEditorDialog& form_;
};

// The statement grid, whose cell editor is opened where it is not open yet (the view's
// editItem warns when it is, as after a new current cell has opened it by itself).
class StatementGrid final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  void EditCell(int row, int column) { edit(model()->index(row, column), AllEditTriggers, nullptr); }
};

QTableWidgetItem* KeyItem(int number) {
  auto* item = new QTableWidgetItem(QString::number(number));
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

SetEditorDialog::SetEditorDialog(CompilerControl& compiler, QWidget* parent) : QDialog(parent), compiler_(compiler) {
  setObjectName(QStringLiteral("setEditorDialog"));
  auto* layout = new QVBoxLayout(this);
  BuildNameFields(layout);
  BuildGrid(layout);
  BuildMessageList(layout);
  BuildButtons(layout);
  Wire();
}

void SetEditorDialog::BuildNameFields(QVBoxLayout* layout) {
  auto* name_label = new QLabel(QStringLiteral("指令集名称："), this);
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("nameEdit"));
  name_label->setBuddy(nameEdit);
  auto* remark_label = new QLabel(QStringLiteral("描述与备注："), this);
  remarkEdit = new QLineEdit(this);
  remarkEdit->setObjectName(QStringLiteral("remarkEdit"));
  remark_label->setBuddy(remarkEdit);
  for (QWidget* w : {static_cast<QWidget*>(name_label), static_cast<QWidget*>(nameEdit),
                     static_cast<QWidget*>(remark_label), static_cast<QWidget*>(remarkEdit)})
    layout->addWidget(w);
}

void SetEditorDialog::BuildGrid(QVBoxLayout* layout) {
  statementGrid = new StatementGrid(1, 2, this);
  statementGrid->setObjectName(QStringLiteral("statementGrid"));
  statementGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("运算表达式")});
  statementGrid->setColumnWidth(0, 63);
  statementGrid->setColumnWidth(1, 204);
  statementGrid->horizontalHeader()->setStretchLastSection(true);
  statementGrid->verticalHeader()->setSectionsMovable(true);  // rows can be dragged
  statementGrid->setItemDelegate(new GridDelegate(*this));
  // A cell opens for editing as soon as it is pressed, so that keys typed right after the
  // click reach it (a click on the current cell would otherwise wait for a double click).
  statementGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  connect(statementGrid, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (index.column() == 1) static_cast<StatementGrid*>(statementGrid)->EditCell(index.row(), 1);
  });
  // The row headers are only the handles by which rows are dragged: the key column numbers
  // the lines already.
  connect(statementGrid->model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r) statementGrid->setVerticalHeaderItem(r, new QTableWidgetItem);
          });
  statementGrid->setVerticalHeaderItem(0, new QTableWidgetItem);
  statementGrid->setItem(0, 0, KeyItem(1));
  statementGrid->setItem(0, 1, new QTableWidgetItem(QString()));
  // Wide enough for both columns beside the handles and a vertical scroll bar.
  statementGrid->setMinimumWidth(63 + 204 + 2 * statementGrid->frameWidth() +
                                 statementGrid->verticalHeader()->sizeHint().width() +
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  statementGrid->installEventFilter(this);
  layout->addWidget(statementGrid);
}

void SetEditorDialog::BuildMessageList(QVBoxLayout* layout) {
  messageList = new QPlainTextEdit(this);
  messageList->setObjectName(QStringLiteral("messageList"));
  messageList->setReadOnly(true);
  messageList->setLineWrapMode(QPlainTextEdit::NoWrap);
  messageList->setFixedHeight(kGridTall - kGridShort);
  // Wide enough for the longest message of the own check on a line of two digits.
  messageList->setMinimumWidth(messageList->fontMetrics().horizontalAdvance(
                                   QStringLiteral("第99行语法错误,原因：运算符后数值不在0-255之间或是无效整数")) +
                               2 * messageList->frameWidth() +
                               2 * static_cast<int>(messageList->document()->documentMargin()) +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The dialog keeps its width when the messages show.
  statementGrid->setMinimumWidth(std::max(statementGrid->minimumWidth(), messageList->minimumWidth()));
  layout->addWidget(messageList);
  SetGridHeight(kGridTall);
}

void SetEditorDialog::BuildButtons(QVBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  okButton = new QPushButton(QStringLiteral("确定"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setEnabled(false);
  tidyButton = new QPushButton(QStringLiteral("语法修整"), this);
  tidyButton->setObjectName(QStringLiteral("tidyButton"));
  cancelButton = new QPushButton(QStringLiteral("取消"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {okButton, tidyButton, cancelButton}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

void SetEditorDialog::Wire() {
  connect(nameEdit, &QLineEdit::textChanged, this, &SetEditorDialog::NameChanged);
  connect(remarkEdit, &QLineEdit::textChanged, this, &SetEditorDialog::RemarkChanged);
  connect(statementGrid, &QTableWidget::itemChanged, this, &SetEditorDialog::StatementsChanged);
  connect(statementGrid->verticalHeader(), &QHeaderView::sectionMoved, this, &SetEditorDialog::RowMoved);
  connect(okButton, &QPushButton::clicked, this, &SetEditorDialog::Confirm);
  connect(tidyButton, &QPushButton::clicked, this, &SetEditorDialog::TidySyntax);
  connect(cancelButton, &QPushButton::clicked, this, &SetEditorDialog::Cancel);
}

void SetEditorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Shown();
}

void SetEditorDialog::Shown() {
  result_.reset();
  modified = false;
  shown_ = true;
  EditCurrent();
}

void SetEditorDialog::SetGridHeight(int height) {
  statementGrid->setFixedHeight(height);
  // The memo lies under the grid's lower part: it shows only while the grid is short.
  messageList->setVisible(height == kGridShort);
}

void SetEditorDialog::Renumber() {
  for (int r = 0; r < statementGrid->rowCount(); ++r) statementGrid->setItem(r, 0, KeyItem(r + 1));
}

void SetEditorDialog::EditCurrent() {
  if (statementGrid->rowCount() == 0) return;
  int row = statementGrid->currentRow();
  if (row < 0) row = 0;
  statementGrid->setCurrentCell(row, 1);
  if (isVisible()) static_cast<StatementGrid*>(statementGrid)->EditCell(row, 1);
}

void SetEditorDialog::SetLines(const QStringList& lines) {
  const QSignalBlocker block(statementGrid);
  statementGrid->setRowCount(0);
  statementGrid->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    statementGrid->setItem(r, 0, KeyItem(r + 1));
    statementGrid->setItem(r, 1, new QTableWidgetItem(lines[r]));
  }
}

QStringList SetEditorDialog::Lines() const {
  QStringList lines;
  for (int r = 0; r < statementGrid->rowCount(); ++r) {
    const QTableWidgetItem* item = statementGrid->item(r, 1);
    lines << (item ? item->text() : QString());
  }
  return lines;
}

void SetEditorDialog::NameChanged() {
  okButton->setEnabled(!nameEdit->text().trimmed().isEmpty());
  if (nameEdit->hasFocus()) modified = true;
}

void SetEditorDialog::RemarkChanged() {
  if (remarkEdit->hasFocus()) modified = true;
}

void SetEditorDialog::StatementsChanged() {
  // The caller fills the grid before the dialog is shown; only later changes are edits.
  if (shown_ && !moving_) modified = true;
}

void SetEditorDialog::RowMoved(int /*logical*/, int old_visual, int new_visual) {
  if (moving_) return;
  moving_ = true;
  QHeaderView* header = statementGrid->verticalHeader();
  header->moveSection(new_visual, old_visual);  // keep the header in model order
  QTableWidgetItem* key = statementGrid->takeItem(old_visual, 0);
  QTableWidgetItem* value = statementGrid->takeItem(old_visual, 1);
  statementGrid->removeRow(old_visual);
  statementGrid->insertRow(new_visual);
  statementGrid->setItem(new_visual, 0, key);
  statementGrid->setItem(new_visual, 1, value);
  moving_ = false;
  if (shown_) modified = true;
}

bool SetEditorDialog::GridKeyPress(int key) {
  const int n = statementGrid->rowCount();
  const int y = std::max(statementGrid->currentRow(), 0);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    statementGrid->insertRow(y + 1);
    statementGrid->setItem(y + 1, 1, new QTableWidgetItem(QString()));
    Renumber();
    statementGrid->setCurrentCell(y + 1, 1);
    statementGrid->setFocus();
    EditCurrent();
    return true;
  }
  if (key == Qt::Key_Backspace) {
    const QTableWidgetItem* value = statementGrid->item(y, 1);
    if (n < 2 || (value && !value->text().isEmpty())) return false;
    statementGrid->removeRow(y);
    Renumber();
    statementGrid->setCurrentCell(y > 0 ? y - 1 : 0, 1);
    if (shown_) modified = true;
    EditCurrent();
    return true;
  }
  return false;
}

bool SetEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == statementGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) && GridKeyPress(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

QString SetEditorDialog::ValidateGrid() {
  std::vector<std::string> cells;
  for (const QString& line : Lines()) cells.push_back(line.toStdString());
  const GridCheck check = ValidateLines(cells, compiler_);
  for (const std::string& line : check.memo_lines) messageList->appendPlainText(QString::fromStdString(line));
  // The first messages first.
  messageList->moveCursor(QTextCursor::Start);
  messageList->ensureCursorVisible();
  SetGridHeight(check.accepted() ? kGridTall : kGridShort);
  return QString::fromStdString(check.expressions);
}

void SetEditorDialog::Confirm() {
  if (!modified) {
    reject();
    return;
  }
  messageList->clear();
  const QString expressions = ValidateGrid();
  if (expressions.isEmpty()) return;
  result_ = EditedSet{nameEdit->text(), remarkEdit->text(), expressions};
  accept();
}

void SetEditorDialog::TidySyntax() {
  messageList->clear();
  for (int r = 0; r < statementGrid->rowCount(); ++r) {
    QTableWidgetItem* item = statementGrid->item(r, 1);
    if (item) item->setText(QString::fromStdString(StripLine(item->text().toStdString())));
  }
  ValidateGrid();
}

void SetEditorDialog::Cancel() { reject(); }

}  // namespace keytool
