/*
 * Implements the key form: a name, two code fields and buttons to generate, add and close.
 * BitBtn1Click validates the input and decides between a new key and a replacement, and StoreKey
 * writes it, calls reload_ and closes the form. Both code fields feed CodeChanged, which tidies
 * the text and passes the focus from Edit2 to Edit3 to BitBtn1. The lookup and the write both use
 * the trimmed name, so they must stay in step.
 */
#include "form_add_cus_key.h"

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

// Refused as a name by BitBtn1Click, since it is the text for "no key name selected".
constexpr const char* kPlaceholder = "<未选择密匙名称>";

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TFormAddCusKey::TFormAddCusKey(CustomKeyStore& keys, UserPrompt& prompt, std::function<void()> reload,
                               QWidget* parent)
    : QDialog(parent), keys_(keys), prompt_(prompt), reload_(std::move(reload)) {
  setObjectName(QStringLiteral("FormAddCusKey"));
  setWindowTitle(QStringLiteral("添加密匙窗口"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙名称："), this), 0, 0);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(50);
  layout->addWidget(Edit1, 0, 1, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("请输入密匙码："), this), 1, 0);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  for (QLineEdit* code : {Edit2, Edit3}) MakeHexField(code);  // hexadecimal digits only
  layout->addWidget(Edit2, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("－"), this), 1, 2);
  layout->addWidget(Edit3, 1, 3);
  auto* buttons = new QHBoxLayout;
  BitBtn3 = new QPushButton(QStringLiteral("随机生成"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn1 = new QPushButton(QStringLiteral("添加"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("关闭(&C)"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Enter presses the focused button, and "添加" from the fields.
  for (QPushButton* button : {BitBtn3, BitBtn1, BitBtn2}) buttons->addWidget(button);
  // Makes Enter in a text field act as a click on this button.
  BitBtn1->setDefault(true);
  layout->addLayout(buttons, 2, 0, 1, 4);

  connect(BitBtn1, &QPushButton::clicked, this, &TFormAddCusKey::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFormAddCusKey::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TFormAddCusKey::BitBtn3Click);
  connect(Edit2, &QLineEdit::textChanged, this, &TFormAddCusKey::Edit2Change);
  connect(Edit3, &QLineEdit::textChanged, this, &TFormAddCusKey::Edit3Change);
}

void TFormAddCusKey::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Restoring a minimised window also sends a show event, a spontaneous one. Only a show made by
  // the program resets the codes.
  if (!event->spontaneous()) FormShow();
}

void TFormAddCusKey::FormShow() {
  Edit2->clear();
  Edit3->clear();
}

// Runs on each change of a code field. The cursor is read first because setText moves it to the
// end. For a full field with the cursor at its end, s is 8 and equals the size, so the text is
// trimmed, the cursor returns to the end and next gets the focus.
void TFormAddCusKey::CodeChanged(QLineEdit* field, QWidget* next) {
  if (in_change_) return;
  // Both setText calls below emit textChanged, which leads straight back here; the flag makes
  // those nested calls return at once.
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
  // The size is read again because trimming may have shortened the text. hasFocus() keeps
  // generated codes from pulling the focus away from the button that was pressed.
  if (field->text().size() == 8 && field->hasFocus()) next->setFocus();
}

void TFormAddCusKey::Edit2Change() { CodeChanged(Edit2, Edit3); }
void TFormAddCusKey::Edit3Change() { CodeChanged(Edit3, BitBtn1); }

void TFormAddCusKey::BitBtn3Click() {
  Edit2->setText(QString::fromStdString(RandomHex8()));
  Edit3->setText(QString::fromStdString(RandomHex8()));
}

void TFormAddCusKey::BitBtn2Click() { reject(); }

void TFormAddCusKey::ShowDatabaseError() { ShowIoError(prompt_, DatabaseFailureText(kCustomKeyDbName)); }

void TFormAddCusKey::StoreKey(bool replace) {
  const CustomKey key{Edit1->text().trimmed().toStdString(), Text(Edit2), Text(Edit3)};
  // The caller has already settled whether the name exists; this method does not look again.
  const bool stored = replace ? keys_.Replace(key) : keys_.Append(key);
  if (!stored) {
    ShowDatabaseError();
    return;
  }
  // Runs before the message box, so the key lists are already up to date while the box is open.
  // The callback must not be empty. It is not called after a failed write.
  reload_();
  ShowInformation(prompt_, "信息",
                  std::string(replace ? "密匙已成功替代！" : "密匙已成功生成！") +
                      "建议你现在就将自定义密匙数据库文件“Key_DB2.mdb”备份到其它磁盘中，以免密匙丢失。");
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  accept();
}

void TFormAddCusKey::BitBtn1Click() {
  // A name of blanks only is no name.
  if (Edit1->text().trimmed().isEmpty() || Edit1->text() == QString::fromUtf8(kPlaceholder)) {
    ShowInformation(prompt_, "提示", "请输入密匙的名称！");
    Edit1->setFocus();
    return;
  }
  // The second code is checked only when the first one passes.
  if (!IsHexString(Text(Edit2), 8, &prompt_) || !IsHexString(Text(Edit3), 8, &prompt_)) return;
  bool failed = false;
  const bool exists = keys_.Find(Edit1->text().trimmed().toStdString(), &failed).has_value();
  // An empty result alone does not prove that the name is free, because a failed lookup gives one
  // too. Going on would append a key whose name may already be there.
  if (failed) {
    ShowDatabaseError();
    return;
  }
  if (!exists) {
    StoreKey(false);
    return;
  }
  // Replacing destroys the old codes, so two separate confirmations are needed; a refusal of
  // either leaves the form open and the store unchanged.
  if (!AskYesNo(prompt_, "此密匙名称已存在，要替代它吗？", true)) return;
  if (!AskYesNo(prompt_,
                "警告！！！被替代的密匙将永久丢失，用它编译的加密文件将无法再重新生成。"
                "建议你为现在的密匙另命名一名称。真的要替代此密匙吗？",
                true))
    return;
  StoreKey(true);
}

}  // namespace keytool
