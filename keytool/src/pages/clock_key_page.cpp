#include "pages/clock_key_page.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "error_box.h"
#include "hex_field.h"
#include "keytool/clock_key_store.h"
#include "keytool/error_texts.h"
#include "keytool/gbk.h"
#include "keytool/key_access.h"
#include "keytool/key_database.h"
#include "keytool/key_routines.h"
#include "keytool/key_text.h"
#include "keytool/prompt.h"
#include "spin_edit.h"

namespace keytool {
namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLineEdit* PasswordHalf(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  MakeHexField(edit);  // hexadecimal digits only
  return edit;
}

// When an edit holds 8 characters, typed or filled in, the focus moves on: after "随机" it
// rests on "设置". A page that is not shown keeps the focus where it is.
void AdvanceWhenFull(QLineEdit* edit, QWidget* next) {
  QObject::connect(edit, &QLineEdit::textChanged, next, [next](const QString& text) {
    if (text.size() >= 8 && next->isVisible()) next->setFocus();
  });
}

}  // namespace

ClockKeyPage::ClockKeyPage(ClockKeyStore& store, const KeytoolServices& services, const std::string& key_path,
                           QWidget* parent)
    : QWidget(parent), services_(services), store_(store), key_path_(key_path) {
  auto* layout = new QVBoxLayout(this);
  auto* outer = new QGroupBox(QStringLiteral("读写时钟锁内部存储器(8..27区域)及设置读写密码"), this);
  outer->setObjectName(QStringLiteral("GroupBox8"));
  auto* outer_layout = new QVBoxLayout(outer);

  auto* current = new QGroupBox(QStringLiteral("当前时钟锁信息"), outer);
  current->setObjectName(QStringLiteral("GroupBox10"));
  auto* id_row = new QHBoxLayout(current);
  auto* id_button = new QToolButton(current);
  id_button->setText(QStringLiteral("时钟锁短ID号："));
  id_button->setAutoRaise(true);
  SpeedButton4 = id_button;
  SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
  Label65 = new QLabel(current);
  Label65->setObjectName(QStringLiteral("Label65"));
  Label65->setTextInteractionFlags(Qt::TextSelectableByMouse);
  id_row->addWidget(SpeedButton4);
  id_row->addWidget(Label65, 1);
  outer_layout->addWidget(current);

  auto* passwords = new QGridLayout;
  const auto line = [&](int row, const char* caption, QLineEdit*& first, const char* first_name,
                        QLineEdit*& second, const char* second_name) {
    passwords->addWidget(new QLabel(QString::fromUtf8(caption), outer), row, 0);
    first = PasswordHalf(first_name, outer);
    passwords->addWidget(first, row, 1);
    passwords->addWidget(new QLabel(QStringLiteral("－"), outer), row, 2);
    second = PasswordHalf(second_name, outer);
    passwords->addWidget(second, row, 3);
  };
  const auto button = [&](QPushButton*& target, const char* name, const char* caption, int row, int column) {
    target = Button(name, caption, outer);
    passwords->addWidget(target, row, column);
  };
  line(0, "原读密码：", Edit28, "Edit28", Edit29, "Edit29");
  button(BitBtn35, "BitBtn35", "获取", 0, 4);
  line(1, "新读密码：", Edit30, "Edit30", Edit31, "Edit31");
  button(BitBtn37, "BitBtn37", "随机", 1, 4);
  button(BitBtn28, "BitBtn28", "设置", 1, 5);
  line(2, "原写密码：", Edit32, "Edit32", Edit33, "Edit33");
  button(BitBtn36, "BitBtn36", "获取", 2, 4);
  line(3, "新写密码：", Edit34, "Edit34", Edit35, "Edit35");
  button(BitBtn38, "BitBtn38", "随机", 3, 4);
  button(BitBtn29, "BitBtn29", "设置", 3, 5);
  passwords->setColumnStretch(6, 1);
  outer_layout->addLayout(passwords);

  auto* memory = new QGridLayout;
  SpinEdit7 = new SpinEdit(8, 27, 8, 2, outer);
  SpinEdit7->setObjectName(QStringLiteral("SpinEdit7"));
  SpinEdit8 = new SpinEdit(1, 20, 10, 2, outer);
  SpinEdit8->setObjectName(QStringLiteral("SpinEdit8"));
  Edit40 = new QLineEdit(outer);
  Edit40->setObjectName(QStringLiteral("Edit40"));
  BitBtn39 = Button("BitBtn39", "读操作", outer);
  SpinEdit9 = new SpinEdit(8, 27, 8, 2, outer);
  SpinEdit9->setObjectName(QStringLiteral("SpinEdit9"));
  Edit41 = new QLineEdit(outer);
  Edit41->setObjectName(QStringLiteral("Edit41"));
  BitBtn40 = Button("BitBtn40", "写操作", outer);
  memory->addWidget(new QLabel(QStringLiteral("读位置："), outer), 0, 0);
  memory->addWidget(SpinEdit7, 0, 1);
  memory->addWidget(new QLabel(QStringLiteral("数据量："), outer), 0, 2);
  memory->addWidget(SpinEdit8, 0, 3);
  memory->addWidget(new QLabel(QStringLiteral("数据："), outer), 0, 4);
  memory->addWidget(Edit40, 0, 5);
  memory->addWidget(BitBtn39, 0, 6);
  memory->addWidget(new QLabel(QStringLiteral("写位置："), outer), 1, 0);
  memory->addWidget(SpinEdit9, 1, 1);
  memory->addWidget(new QLabel(QStringLiteral("写数据："), outer), 1, 4);
  memory->addWidget(Edit41, 1, 5);
  memory->addWidget(BitBtn40, 1, 6);
  memory->setColumnStretch(5, 1);
  outer_layout->addLayout(memory);
  layout->addWidget(outer);
  layout->addStretch();

  // A full field hands the focus on to the next one.
  AdvanceWhenFull(Edit28, Edit29);
  AdvanceWhenFull(Edit29, Edit30);
  AdvanceWhenFull(Edit30, Edit31);
  AdvanceWhenFull(Edit31, BitBtn28);
  AdvanceWhenFull(Edit32, Edit33);
  AdvanceWhenFull(Edit33, Edit34);
  AdvanceWhenFull(Edit34, Edit35);
  AdvanceWhenFull(Edit35, BitBtn29);
}

bool ClockKeyPage::ShortId(std::uint32_t& id) const {
  bool ok = false;
  id = Label65->text().toUInt(&ok);
  return ok;
}

void ClockKeyPage::ReadShortId(bool report) {
  Label65->clear();
  std::int32_t id = 0;
  std::int32_t version = 0;
  const std::int32_t result = services_.keys->GetIDVersion(id, version);
  if (result < 0 || version != kUserKeyVersion) {
    if (report)
      ShowWarning(*services_.prompt, std::string("计算机没有发现") + KeyModelName +
                                         "加密锁，请插入加密锁再进行操作！返回码：KeyResult=" + std::to_string(result) +
                                         "，KeyVersion=" + std::to_string(version));
    return;
  }
  Label65->setText(QString::number(static_cast<std::uint32_t>(id)));
}

void ClockKeyPage::LoadStoredPasswords(bool report) {
  ReadShortId(report);
  for (QLineEdit* edit : {Edit28, Edit29, Edit32, Edit33}) edit->clear();
  std::uint32_t id = 0;
  if (!ShortId(id)) return;
  bool failed = false;
  const auto stored = store_.Find(id, &failed);
  if (failed) {
    ShowIoError(*services_.prompt, DatabaseFailureText(kKeyTimerDbName));
    return;
  }
  if (stored) {
    Edit28->setText(QString::fromStdString(stored->read1));
    Edit29->setText(QString::fromStdString(stored->read2));
    Edit32->setText(QString::fromStdString(stored->write1));
    Edit33->setText(QString::fromStdString(stored->write2));
    return;
  }
  if (!report) return;
  services_.prompt->Ask({"提示",
                         "当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！",
                         PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
  for (QLineEdit* edit : {Edit28, Edit29, Edit32, Edit33}) edit->setText(QString::fromLatin1(kFactoryPasswordHalf));
}

void ClockKeyPage::ChangePassword(Password which) {
  const bool read = which == Password::Read;
  ReadShortId(true);
  std::uint32_t id = 0;
  if (!ShortId(id)) return;
  const char* name = read ? "读" : "写";
  if (services_.prompt->Ask({"警告",
                             std::string("要改变存储器的") + name + "密码，必需输入存储器原" + name +
                                 "密码才能操作！\r\r确定要改变存储器的" + name + "密码吗？",
                             PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok}) != PromptAnswer::Ok)
    return;
  QLineEdit* old1 = read ? Edit28 : Edit32;
  QLineEdit* old2 = read ? Edit29 : Edit33;
  const std::string new1 = Text(read ? Edit30 : Edit34);
  const std::string new2 = Text(read ? Edit31 : Edit35);
  KeyAccess& keys = *services_.keys;
  const std::int32_t code = read ? keys.SetReadPassword(Text(old1), Text(old2), new1, new2, key_path_)
                                 : keys.SetWritePassword(Text(old1), Text(old2), new1, new2, key_path_);
  if (code != 0) {
    ShowError(*services_.prompt, code);
    return;
  }
  const std::string now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
  const bool stored = read ? store_.StoreReadPassword(id, new1, new2, now) : store_.StoreWritePassword(id, new1, new2, now);
  if (stored)
    ShowInformation(*services_.prompt, "提示",
                    std::string("已成功修改存储器的") + name + "密码，并保存到数据库中！");
  else  // the key holds the new password: the publisher must not lose it
    ShowWarning(*services_.prompt, std::string("已成功修改存储器的") + name + "密码，但未能保存到数据库中！新的" +
                                       name + "密码为“" + new1 + "-" + new2 + "”，请务必记下该密码！");
  old1->setText(QString::fromStdString(new1));
  old2->setText(QString::fromStdString(new2));
}

void ClockKeyPage::SetReadPassword() { ChangePassword(Password::Read); }

void ClockKeyPage::SetWritePassword() { ChangePassword(Password::Write); }

void ClockKeyPage::RandomReadPassword() {
  Edit30->setText(QString::fromStdString(RandomHex8()));
  Edit31->setText(QString::fromStdString(RandomHex8()));
}

void ClockKeyPage::RandomWritePassword() {
  Edit34->setText(QString::fromStdString(RandomHex8()));
  Edit35->setText(QString::fromStdString(RandomHex8()));
}

void ClockKeyPage::ReadProtected() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  const int count = SpinEdit8->Value();
  const int start = SpinEdit7->ValueOr(8);
  std::string text;
  const std::int32_t code =
      ReadKeyString(*services_.keys, start, count, text, true, Text(Edit28), Text(Edit29), key_path_);
  if (code != 0) {
    ShowError(*services_.prompt, code);
    return;
  }
  Edit40->setText(QString::fromStdString(GbkToUtf8(text)));
  ShowInformation(*services_.prompt, "提示", "读数据成功！");
}

void ClockKeyPage::WriteProtected() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  if (!AskYesNo(*services_.prompt, "确实要将以下字符串写入到EPROM存储器吗？")) return;
  const int start = SpinEdit9->ValueOr(8);
  const std::int32_t code = WriteKeyString(*services_.keys, start, Utf8ToGbk(Edit41->text().toStdString()), true,
                                           Text(Edit32), Text(Edit33), key_path_);
  if (code != 0)
    ShowError(*services_.prompt, code);
  else
    ShowInformation(*services_.prompt, "提示", "写数据成功！");
}

}  // namespace keytool
