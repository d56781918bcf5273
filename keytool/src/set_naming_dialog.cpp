#include "set_naming_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace keytool {

SetNamingDialog::SetNamingDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("setNamingDialog"));
  setWindowTitle(QStringLiteral("添加指令集"));
  auto* layout = new QFormLayout(this);
  const auto add = [&](const char* name, const char* label, bool read_only) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(read_only);
    layout->addRow(QString::fromUtf8(label), edit);
    return edit;
  };
  nameEdit = add("nameEdit", "请输入指令集名称：", false);
  remarkEdit = add("remarkEdit", "指令集描述与备注：", false);
  expressionsEdit = add("expressionsEdit", "指令集包含表达式：", true);
  positionEdit = add("positionEdit", "指令集在文件位置：", true);
  lengthEdit = add("lengthEdit", "指令集长度：", true);
  auto* buttons = new QHBoxLayout;
  okButton = new QPushButton(QStringLiteral("确定"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setEnabled(false);
  cancelButton = new QPushButton(QStringLiteral("取消"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {okButton, cancelButton}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  // Enter in the remark confirms (Enter in the name moves on to the remark).
  okButton->setDefault(true);
  // Wide enough for the eight statements of a generated set.
  setMinimumWidth(520);
  layout->addRow(buttons);
  nameEdit->installEventFilter(this);
  connect(nameEdit, &QLineEdit::textChanged, this, &SetNamingDialog::NameChanged);
  connect(okButton, &QPushButton::clicked, this, &SetNamingDialog::Confirm);
  connect(cancelButton, &QPushButton::clicked, this, &SetNamingDialog::Cancel);
}

void SetNamingDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Shown();
}

void SetNamingDialog::Shown() { result_.reset(); }

void SetNamingDialog::NameChanged() { okButton->setEnabled(!nameEdit->text().trimmed().isEmpty()); }

bool SetNamingDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the name moves on to the remark.
  if (watched == nameEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      remarkEdit->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SetNamingDialog::Confirm() {
  result_ = SetNaming{nameEdit->text().toStdString(), remarkEdit->text().toStdString()};
  accept();
}

void SetNamingDialog::Cancel() { reject(); }

}  // namespace keytool
