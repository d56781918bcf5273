/*
 * Builds and runs the dialog in which a custom key, a name and two codes, is typed or generated
 * and then stored. A click on the add button enters AddKey, which checks the fields, looks the
 * name up and asks twice before an existing key is replaced. StoreKey then writes the key, and
 * only a successful write sets added_ and closes the dialog. While codes are typed, CodeChanged
 * tidies the field and moves the focus along from the first code to the second and on to the add
 * button.
 */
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
#include "keytool/generator_selection.h"
#include "keytool/key_database.h"
#include "keytool/key_text.h"
#include "keytool/prompt.h"

namespace keytool {
namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

AddCustomKeyDialog::AddCustomKeyDialog(CustomKeyStore& keys, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), keys_(keys), prompt_(prompt) {
  setObjectName(QStringLiteral("addCustomKeyDialog"));
  setWindowTitle(QStringLiteral("添加密匙窗口"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙名称："), this), 0, 0);
  name_edit_ = new QLineEdit(this);
  name_edit_->setObjectName(QStringLiteral("nameEdit"));
  name_edit_->setMaxLength(50);
  layout->addWidget(name_edit_, 0, 1, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙码："), this), 1, 0);
  code1_edit_ = new QLineEdit(this);
  code1_edit_->setObjectName(QStringLiteral("code1Edit"));
  code2_edit_ = new QLineEdit(this);
  code2_edit_->setObjectName(QStringLiteral("code2Edit"));
  for (QLineEdit* code : {code1_edit_, code2_edit_}) MakeHexField(code);  // hexadecimal digits only
  layout->addWidget(code1_edit_, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("－"), this), 1, 2);
  layout->addWidget(code2_edit_, 1, 3);
  auto* buttons = new QHBoxLayout;
  auto* random = new QPushButton(QStringLiteral("随机生成"), this);
  random->setObjectName(QStringLiteral("randomButton"));
  add_button_ = new QPushButton(QStringLiteral("添加"), this);
  add_button_->setObjectName(QStringLiteral("addButton"));
  auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  // Enter presses the focused button, and "添加" from the fields.
  for (QPushButton* button : {random, add_button_, close}) buttons->addWidget(button);
  add_button_->setDefault(true);
  layout->addLayout(buttons, 2, 0, 1, 4);

  connect(add_button_, &QPushButton::clicked, this, &AddCustomKeyDialog::AddKey);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(random, &QPushButton::clicked, this, &AddCustomKeyDialog::RandomCodes);
  // Both codes share one handler; the second argument is the widget that gets the focus once the
  // field is full.
  connect(code1_edit_, &QLineEdit::textChanged, this, [this] { CodeChanged(code1_edit_, code2_edit_); });
  connect(code2_edit_, &QLineEdit::textChanged, this, [this] { CodeChanged(code2_edit_, add_button_); });
}

void AddCustomKeyDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Clearing the codes then would lose what the user had typed. The name is kept in
  // either case.
  if (!event->spontaneous()) {
    code1_edit_->clear();
    code2_edit_->clear();
  }
}

// Trims the field and puts the cursor back, since setText moves it to the end. After the first
// digit s is 1: the cursor goes to 0, then the second test (size 1 equals s) returns it to the
// end. With the cursor further inside the text, say at 3 of 6, nothing is touched.
void AddCustomKeyDialog::CodeChanged(QLineEdit* field, QWidget* next) {
  // setText below emits textChanged again; without this guard the handler would call itself.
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
  // The focus moves only from the field being typed in, so codes set by RandomCodes while the
  // button has the focus leave it there.
  if (field->text().size() == 8 && field->hasFocus()) next->setFocus();
}

void AddCustomKeyDialog::RandomCodes() {
  code1_edit_->setText(QString::fromStdString(RandomHex8()));
  code2_edit_->setText(QString::fromStdString(RandomHex8()));
}

void AddCustomKeyDialog::ShowDatabaseError() { ShowIoError(prompt_, DatabaseFailureText(kCustomKeyDbName)); }

void AddCustomKeyDialog::StoreKey(bool replace) {
  // The name is trimmed just as for the lookup in AddKey, so the name stored is the name that was
  // checked.
  const CustomKey key{name_edit_->text().trimmed().toStdString(), Text(code1_edit_), Text(code2_edit_)};
  const bool stored = replace ? keys_.Replace(key) : keys_.Append(key);
  // After a failed write the dialog stays open with its fields intact, so the user can try again.
  if (!stored) {
    ShowDatabaseError();
    return;
  }
  added_ = key;
  ShowInformation(prompt_, "信息",
                  std::string(replace ? "密匙已成功替代！" : "密匙已成功生成！") +
                      "建议你现在就将自定义密匙数据库文件“Key_DB2.mdb”备份到其它磁盘中，以免密匙丢失。");
  name_edit_->clear();
  code1_edit_->clear();
  code2_edit_->clear();
  accept();
}

void AddCustomKeyDialog::AddKey() {
  // A name of blanks only is no name.
  if (name_edit_->text().trimmed().isEmpty() || name_edit_->text() == QString::fromUtf8(kNoKeyText)) {
    ShowInformation(prompt_, "提示", "请输入密匙的名称！");
    name_edit_->setFocus();
    return;
  }
  if (!IsHexString(Text(code1_edit_), 8, &prompt_) || !IsHexString(Text(code2_edit_), 8, &prompt_)) return;
  bool failed = false;
  const bool exists = keys_.Find(name_edit_->text().trimmed().toStdString(), &failed).has_value();
  // Find gives no key both for an unknown name and for a failed lookup. Without this test a
  // failure would be taken for a new name and appended.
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
