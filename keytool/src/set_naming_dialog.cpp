/*
 * Shows a generated set and collects the name and remark it is to be stored with. The constructor
 * builds the form, connects it and then fills it from the request, so the initial name already
 * decides whether OK is enabled. Confirm copies both fields into result_ before accepting; a new
 * showing empties it again.
 */
#include "set_naming_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace keytool {

SetNamingDialog::SetNamingDialog(const SetNamingRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("setNamingDialog"));
  setWindowTitle(QStringLiteral("添加指令集"));
  auto* layout = new QFormLayout(this);
  // Adds one labelled row and returns its field. Labels are UTF-8 literals, object names Latin-1.
  const auto add = [&](const char* name, const char* label, bool read_only) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(read_only);
    layout->addRow(QString::fromUtf8(label), edit);
    return edit;
  };
  name_edit_ = add("nameEdit", "请输入指令集名称：", false);
  remark_edit_ = add("remarkEdit", "指令集描述与备注：", false);
  QLineEdit* expressions = add("expressionsEdit", "指令集包含表达式：", true);
  QLineEdit* position = add("positionEdit", "指令集在文件位置：", true);
  QLineEdit* length = add("lengthEdit", "指令集长度：", true);
  auto* buttons = new QHBoxLayout;
  ok_button_ = new QPushButton(QStringLiteral("确定"), this);
  ok_button_->setObjectName(QStringLiteral("okButton"));
  ok_button_->setEnabled(false);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {ok_button_, cancel}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  // Enter in the remark confirms (Enter in the name moves on to the remark).
  ok_button_->setDefault(true);
  // Wide enough for the eight statements of a generated set.
  setMinimumWidth(520);
  layout->addRow(buttons);
  name_edit_->installEventFilter(this);
  connect(name_edit_, &QLineEdit::textChanged, this, &SetNamingDialog::NameChanged);
  connect(ok_button_, &QPushButton::clicked, this, &SetNamingDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  name_edit_->setText(QString::fromStdString(request.name));
  remark_edit_->setText(QString::fromStdString(request.remark));
  expressions->setText(QString::fromStdString(request.expressions));
  position->setText(QString::number(request.position));
  length->setText(QString::number(request.length));
}

void SetNamingDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show by the window system, such as restoring a minimized window, is no new start and leaves
  // the result alone.
  if (!event->spontaneous()) result_.reset();
}

// A name of blanks alone keeps OK disabled; Confirm still stores the text untrimmed.
void SetNamingDialog::NameChanged() { ok_button_->setEnabled(!name_edit_->text().trimmed().isEmpty()); }

bool SetNamingDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the name moves on to the remark.
  if (watched == name_edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      remark_edit_->setFocus();
      // Consumed here, or the Enter would go on to the dialog and press the default OK button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SetNamingDialog::Confirm() {
  result_ = SetNaming{name_edit_->text().toStdString(), remark_edit_->text().toStdString()};
  accept();
}

}  // namespace keytool
