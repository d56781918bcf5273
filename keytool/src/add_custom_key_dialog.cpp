#include "add_custom_key_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "error_box.h"
#include "hex_field.h"
#include "keytool/custom_key_store.h"
#include "keytool/error_texts.h"
#include "keytool/key_database.h"
#include "keytool/key_text.h"
#include "keytool/prompt.h"

namespace keytool {
namespace {

constexpr const char* kPlaceholder = "<未选择密匙名称>";

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

AddCustomKeyDialog::AddCustomKeyDialog(CustomKeyStore& keys, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), keys_(keys), prompt_(prompt) {
  setObjectName(QStringLiteral("addCustomKeyDialog"));
  setWindowTitle(QStringLiteral("添加密匙窗口"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙名称："), this), 0, 0);
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("nameEdit"));
  nameEdit->setMaxLength(50);
  layout->addWidget(nameEdit, 0, 1, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙码："), this), 1, 0);
  code1Edit = new QLineEdit(this);
  code1Edit->setObjectName(QStringLiteral("code1Edit"));
  code2Edit = new QLineEdit(this);
  code2Edit->setObjectName(QStringLiteral("code2Edit"));
  for (QLineEdit* code : {code1Edit, code2Edit}) MakeHexField(code);  // hexadecimal digits only
  layout->addWidget(code1Edit, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("－"), this), 1, 2);
  layout->addWidget(code2Edit, 1, 3);
  auto* buttons = new QHBoxLayout;
  randomButton = new QPushButton(QStringLiteral("随机生成"), this);
  randomButton->setObjectName(QStringLiteral("randomButton"));
  addButton = new QPushButton(QStringLiteral("添加"), this);
  addButton->setObjectName(QStringLiteral("addButton"));
  closeButton = new QPushButton(QStringLiteral("关闭(&C)"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  // Enter presses the focused button, and "添加" from the fields.
  for (QPushButton* button : {randomButton, addButton, closeButton}) buttons->addWidget(button);
  addButton->setDefault(true);
  layout->addLayout(buttons, 2, 0, 1, 4);

  connect(addButton, &QPushButton::clicked, this, &AddCustomKeyDialog::AddKey);
  connect(closeButton, &QPushButton::clicked, this, &AddCustomKeyDialog::CloseDialog);
  connect(randomButton, &QPushButton::clicked, this, &AddCustomKeyDialog::RandomCodes);
  connect(code1Edit, &QLineEdit::textChanged, this, &AddCustomKeyDialog::Code1Changed);
  connect(code2Edit, &QLineEdit::textChanged, this, &AddCustomKeyDialog::Code2Changed);
}

void AddCustomKeyDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Shown();
}

void AddCustomKeyDialog::Shown() {
  code1Edit->clear();
  code2Edit->clear();
}

void AddCustomKeyDialog::CodeChanged(QLineEdit* field, QWidget* next) {
  if (in_change_) return;
  in_change_ = true;
  const int s = field->cursorPosition();
  if (s == 0 || s == 1) {
    field->setText(field->text().trimmed());
    field->setCursorPosition(0);
  }
  if (field->text().size() == s) {
    field->setText(field->text().trimmed());
    field->setCursorPosition(static_cast<int>(field->text().size()));
  }
  in_change_ = false;
  if (field->text().size() == 8 && field->hasFocus()) next->setFocus();
}

void AddCustomKeyDialog::Code1Changed() { CodeChanged(code1Edit, code2Edit); }
void AddCustomKeyDialog::Code2Changed() { CodeChanged(code2Edit, addButton); }

void AddCustomKeyDialog::RandomCodes() {
  code1Edit->setText(QString::fromStdString(RandomHex8()));
  code2Edit->setText(QString::fromStdString(RandomHex8()));
}

void AddCustomKeyDialog::CloseDialog() { reject(); }

void AddCustomKeyDialog::ShowDatabaseError() { ShowIoError(prompt_, DatabaseFailureText(kCustomKeyDbName)); }

void AddCustomKeyDialog::StoreKey(bool replace) {
  const CustomKey key{nameEdit->text().trimmed().toStdString(), Text(code1Edit), Text(code2Edit)};
  const bool stored = replace ? keys_.Replace(key) : keys_.Append(key);
  if (!stored) {
    ShowDatabaseError();
    return;
  }
  added_ = key;
  ShowInformation(prompt_, "信息",
                  std::string(replace ? "密匙已成功替代！" : "密匙已成功生成！") +
                      "建议你现在就将自定义密匙数据库文件“Key_DB2.mdb”备份到其它磁盘中，以免密匙丢失。");
  nameEdit->clear();
  code1Edit->clear();
  code2Edit->clear();
  accept();
}

void AddCustomKeyDialog::AddKey() {
  // A name of blanks only is no name.
  if (nameEdit->text().trimmed().isEmpty() || nameEdit->text() == QString::fromUtf8(kPlaceholder)) {
    ShowInformation(prompt_, "提示", "请输入密匙的名称！");
    nameEdit->setFocus();
    return;
  }
  if (!IsHexString(Text(code1Edit), 8, &prompt_) || !IsHexString(Text(code2Edit), 8, &prompt_)) return;
  bool failed = false;
  const bool exists = keys_.Find(nameEdit->text().trimmed().toStdString(), &failed).has_value();
  if (failed) {
    ShowDatabaseError();
    return;
  }
  if (!exists) {
    StoreKey(false);
    return;
  }
  if (!AskYesNo(prompt_, "此密匙名称已存在，要替代它吗？", true)) return;
  if (!AskYesNo(prompt_,
                "警告！！！被替代的密匙将永久丢失，用它编译的加密文件将无法再重新生成。"
                "建议你为现在的密匙另命名一名称。真的要替代此密匙吗？",
                true))
    return;
  StoreKey(true);
}

}  // namespace keytool
