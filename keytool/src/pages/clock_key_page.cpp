/*
 * Shows the short ID of the connected clock key, changes its read and write passwords, and reads
 * and writes its protected memory. The ID label doubles as state: ReadShortId fills or clears it,
 * and the password methods get the number back through ShortId. Passwords set here are stored in
 * the database under that ID, and LoadStoredPasswords brings them back into the old-password
 * fields. Those fields also supply the passwords for memory access, so they should match the key
 * before ReadProtected or WriteProtected runs. A successful change copies the new password into
 * them.
 */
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
#include "help_topic.h"
#include "hex_field.h"
#include "keytool/clock_key_store.h"
#include "keytool/error_texts.h"
#include "keytool/gbk.h"
#include "keytool/key_access.h"
#include "keytool/key_database.h"
#include "keytool/key_routines.h"
#include "keytool/key_text.h"
#include "keytool/prompt.h"
#include "keytool_data.h"
#include "page_context.h"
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
  // The next widget is the connection's context object, so the connection ends when that widget is
  // destroyed and the captured pointer is not used after that.
  QObject::connect(edit, &QLineEdit::textChanged, next, [next](const QString& text) {
    if (text.size() >= 8 && next->isVisible()) next->setFocus();
  });
}

}  // namespace

ClockKeyPage::ClockKeyPage(PageContext& context, QWidget* parent)
    : QWidget(parent), services_(context.services), store_(context.data.clock_keys), key_path_(context.key_path) {
  setObjectName(QStringLiteral("clockKeyPage"));
  auto* layout = new QVBoxLayout(this);
  auto* outer = new QGroupBox(QStringLiteral("读写时钟锁内部存储器(8..27区域)及设置读写密码"), this);
  outer->setObjectName(QStringLiteral("protectedMemoryGroup"));
  auto* outer_layout = new QVBoxLayout(outer);
  BuildShortId(outer, outer_layout);
  BuildPasswords(outer, outer_layout);
  BuildProtectedMemory(outer, outer_layout);
  layout->addWidget(outer);
  layout->addStretch();
  // Runs after the three build steps because SetHelpTopic reaches only widgets that already exist.
  SetHelpTopic(this, "时钟锁的设置.htm");
  Wire();
}

void ClockKeyPage::BuildShortId(QGroupBox* outer, QVBoxLayout* outer_layout) {
  auto* current = new QGroupBox(QStringLiteral("当前时钟锁信息"), outer);
  current->setObjectName(QStringLiteral("currentKeyGroup"));
  auto* id_row = new QHBoxLayout(current);
  auto* id_button = new QToolButton(current);
  id_button->setText(QStringLiteral("时钟锁短ID号："));
  id_button->setAutoRaise(true);
  short_id_button_ = id_button;
  short_id_button_->setObjectName(QStringLiteral("shortIdButton"));
  short_id_label_ = new QLabel(current);
  short_id_label_->setObjectName(QStringLiteral("shortIdLabel"));
  // Lets the user select the ID with the mouse and copy it.
  short_id_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  id_row->addWidget(short_id_button_);
  id_row->addWidget(short_id_label_, 1);
  outer_layout->addWidget(current);
}

void ClockKeyPage::BuildPasswords(QGroupBox* outer, QVBoxLayout* outer_layout) {
  auto* passwords = new QGridLayout;
  // Lays out one password as caption, first half, dash and second half in columns 0 to 3, leaving
  // 4 and 5 for buttons. The field pointers are passed by reference, so each call sets two
  // members.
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
  line(0, "原读密码：", old_read_password_first_, "oldReadPasswordFirst", old_read_password_second_,
       "oldReadPasswordSecond");
  button(load_read_password_button_, "loadReadPasswordButton", "获取", 0, 4);
  line(1, "新读密码：", new_read_password_first_, "newReadPasswordFirst", new_read_password_second_,
       "newReadPasswordSecond");
  button(random_read_password_button_, "randomReadPasswordButton", "随机", 1, 4);
  button(set_read_password_button_, "setReadPasswordButton", "设置", 1, 5);
  line(2, "原写密码：", old_write_password_first_, "oldWritePasswordFirst", old_write_password_second_,
       "oldWritePasswordSecond");
  button(load_write_password_button_, "loadWritePasswordButton", "获取", 2, 4);
  line(3, "新写密码：", new_write_password_first_, "newWritePasswordFirst", new_write_password_second_,
       "newWritePasswordSecond");
  button(random_write_password_button_, "randomWritePasswordButton", "随机", 3, 4);
  button(set_write_password_button_, "setWritePasswordButton", "设置", 3, 5);
  // Column 6 holds nothing and takes the spare width, which keeps the fields and buttons together
  // on the left.
  passwords->setColumnStretch(6, 1);
  outer_layout->addLayout(passwords);
}

void ClockKeyPage::BuildProtectedMemory(QGroupBox* outer, QVBoxLayout* outer_layout) {
  auto* memory = new QGridLayout;
  read_address_spin_ = new SpinEdit(8, 27, 8, 2, outer);
  read_address_spin_->setObjectName(QStringLiteral("readAddressSpin"));
  // The area 8..27 named in the group's title has 27 - 8 + 1 = 20 places, which matches the 20
  // given here.
  read_count_spin_ = new SpinEdit(1, 20, 10, 2, outer);
  read_count_spin_->setObjectName(QStringLiteral("readCountSpin"));
  read_data_edit_ = new QLineEdit(outer);
  read_data_edit_->setObjectName(QStringLiteral("readDataEdit"));
  read_protected_button_ = Button("readProtectedButton", "读操作", outer);
  write_address_spin_ = new SpinEdit(8, 27, 8, 2, outer);
  write_address_spin_->setObjectName(QStringLiteral("writeAddressSpin"));
  write_data_edit_ = new QLineEdit(outer);
  write_data_edit_->setObjectName(QStringLiteral("writeDataEdit"));
  write_protected_button_ = Button("writeProtectedButton", "写操作", outer);
  memory->addWidget(new QLabel(QStringLiteral("读位置："), outer), 0, 0);
  memory->addWidget(read_address_spin_, 0, 1);
  memory->addWidget(new QLabel(QStringLiteral("数据量："), outer), 0, 2);
  memory->addWidget(read_count_spin_, 0, 3);
  memory->addWidget(new QLabel(QStringLiteral("数据："), outer), 0, 4);
  memory->addWidget(read_data_edit_, 0, 5);
  memory->addWidget(read_protected_button_, 0, 6);
  memory->addWidget(new QLabel(QStringLiteral("写位置："), outer), 1, 0);
  memory->addWidget(write_address_spin_, 1, 1);
  memory->addWidget(new QLabel(QStringLiteral("写数据："), outer), 1, 4);
  memory->addWidget(write_data_edit_, 1, 5);
  memory->addWidget(write_protected_button_, 1, 6);
  // The data fields in column 5 take the spare width.
  memory->setColumnStretch(5, 1);
  outer_layout->addLayout(memory);
}

// Connects widgets that the build methods have created, so it has to run after them. Actions the
// user starts by a click pass true for report and therefore explain a failure.
void ClockKeyPage::Wire() {
  connect(short_id_button_, &QAbstractButton::clicked, this, [this] { ReadShortId(true); });
  connect(load_read_password_button_, &QPushButton::clicked, this, [this] { LoadStoredPasswords(true); });
  // Does the same as the button for the read password: either one loads both passwords, since they
  // are stored together.
  connect(load_write_password_button_, &QPushButton::clicked, this, [this] { LoadStoredPasswords(true); });
  connect(set_read_password_button_, &QPushButton::clicked, this, &ClockKeyPage::SetReadPassword);
  connect(set_write_password_button_, &QPushButton::clicked, this, &ClockKeyPage::SetWritePassword);
  connect(random_read_password_button_, &QPushButton::clicked, this, &ClockKeyPage::RandomReadPassword);
  connect(random_write_password_button_, &QPushButton::clicked, this, &ClockKeyPage::RandomWritePassword);
  connect(read_protected_button_, &QPushButton::clicked, this, &ClockKeyPage::ReadProtected);
  connect(write_protected_button_, &QPushButton::clicked, this, &ClockKeyPage::WriteProtected);
  // When a password half is full, the focus moves on.
  AdvanceWhenFull(old_read_password_first_, old_read_password_second_);
  // The read and write fields form two separate chains, each ending at its own set button. Filling
  // a field from code moves the focus too, because textChanged also fires for setText.
  AdvanceWhenFull(old_read_password_second_, new_read_password_first_);
  AdvanceWhenFull(new_read_password_first_, new_read_password_second_);
  AdvanceWhenFull(new_read_password_second_, set_read_password_button_);
  AdvanceWhenFull(old_write_password_first_, old_write_password_second_);
  AdvanceWhenFull(old_write_password_second_, new_write_password_first_);
  AdvanceWhenFull(new_write_password_first_, new_write_password_second_);
  AdvanceWhenFull(new_write_password_second_, set_write_password_button_);
}

void ClockKeyPage::ForgetShortId() { short_id_label_->clear(); }

// An empty label does not parse, so the result is false and id becomes 0. Callers must go by the
// result, as the number 0 alone does not tell a missing key from an ID of 0.
bool ClockKeyPage::ShortId(std::uint32_t& id) const {
  bool ok = false;
  id = short_id_label_->text().toUInt(&ok);
  return ok;
}

void ClockKeyPage::ReadShortId(bool report) {
  // Cleared before the key is asked, so a failed read cannot leave the ID of an earlier key for
  // ShortId to find.
  short_id_label_->clear();
  std::int32_t id = 0;
  std::int32_t version = 0;
  const std::int32_t result = services_.keys->GetIDVersion(id, version);
  // A key that answers with a different version is treated like no key. The message carries both
  // numbers, which tells the two cases apart.
  if (result < 0 || version != kUserKeyVersion) {
    if (report)
      ShowWarning(*services_.prompt, std::string("计算机没有发现") + KeyModelName +
                                         "加密锁，请插入加密锁再进行操作！返回码：KeyResult=" + std::to_string(result) +
                                         "，KeyVersion=" + std::to_string(version));
    return;
  }
  // Shown as unsigned because ShortId parses it with toUInt. An id of -1 becomes 4294967295 and
  // reads back correctly, whereas the text "-1" would fail to parse.
  short_id_label_->setText(QString::number(static_cast<std::uint32_t>(id)));
}

// Fills the old-password fields for the key now connected. A key with a database entry gets its
// stored passwords. For an unknown key the fields stay empty when report is false; when it is
// true, the user is told and the initial password is filled in to try.
void ClockKeyPage::LoadStoredPasswords(bool report) {
  ReadShortId(report);
  // Emptied before the early returns below, so passwords of a previous key do not remain beside
  // another key or none.
  for (QLineEdit* edit :
       {old_read_password_first_, old_read_password_second_, old_write_password_first_, old_write_password_second_})
    edit->clear();
  std::uint32_t id = 0;
  if (!ShortId(id)) return;
  // Separates a database error from a key without an entry; otherwise an error would lead to the
  // offer of the initial password.
  bool failed = false;
  const auto stored = store_.Find(id, &failed);
  if (failed) {
    ShowIoError(*services_.prompt, DatabaseFailureText(kKeyTimerDbName));
    return;
  }
  if (stored) {
    old_read_password_first_->setText(QString::fromStdString(stored->read1));
    old_read_password_second_->setText(QString::fromStdString(stored->read2));
    old_write_password_first_->setText(QString::fromStdString(stored->write1));
    old_write_password_second_->setText(QString::fromStdString(stored->write2));
    return;
  }
  // Turning to the page ends here without a message; the load buttons and their true go on.
  if (!report) return;
  services_.prompt->Ask({"提示",
                         "当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！",
                         PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
  for (QLineEdit* edit :
       {old_read_password_first_, old_read_password_second_, old_write_password_first_, old_write_password_second_})
    edit->setText(QString::fromLatin1(kFactoryPasswordHalf));
}

// Changes one of the two passwords in the key, then records it in the database. The order matters:
// a password the key refused is not stored, and one it accepted but the database did not take is
// shown to the user to write down.
void ClockKeyPage::ChangePassword(Password which) {
  const bool read = which == Password::Read;
  // Read again here so that the database entry goes under the ID of the key now connected, not one
  // shown earlier.
  ReadShortId(true);
  std::uint32_t id = 0;
  if (!ShortId(id)) return;
  const char* name = read ? "读" : "写";
  // Only an explicit OK goes on; any other answer leaves the key, the database and the fields as
  // they were.
  if (services_.prompt->Ask({"警告",
                             std::string("要改变存储器的") + name + "密码，必需输入存储器原" + name +
                                 "密码才能操作！\r\r确定要改变存储器的" + name + "密码吗？",
                             PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok}) != PromptAnswer::Ok)
    return;
  QLineEdit* old1 = read ? old_read_password_first_ : old_write_password_first_;
  QLineEdit* old2 = read ? old_read_password_second_ : old_write_password_second_;
  // Both halves are copied once, so the key, the database entry, the message and the old-password
  // fields get the same text.
  const std::string new1 = Text(read ? new_read_password_first_ : new_write_password_first_);
  const std::string new2 = Text(read ? new_read_password_second_ : new_write_password_second_);
  KeyAccess& keys = *services_.keys;
  const std::int32_t code = read ? keys.SetReadPassword(Text(old1), Text(old2), new1, new2, key_path_)
                                 : keys.SetWritePassword(Text(old1), Text(old2), new1, new2, key_path_);
  // The key reported an error: nothing is stored, and the fields keep what was typed for another
  // try.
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
  // Runs even when storing failed, because the key already expects the new password for the next
  // change or memory access.
  old1->setText(QString::fromStdString(new1));
  old2->setText(QString::fromStdString(new2));
}

void ClockKeyPage::SetReadPassword() { ChangePassword(Password::Read); }

void ClockKeyPage::SetWritePassword() { ChangePassword(Password::Write); }

// Fills the two halves separately and changes nothing in the key; that takes the set button. The
// write version below works alike.
void ClockKeyPage::RandomReadPassword() {
  new_read_password_first_->setText(QString::fromStdString(RandomHex8()));
  new_read_password_second_->setText(QString::fromStdString(RandomHex8()));
}

void ClockKeyPage::RandomWritePassword() {
  new_write_password_first_->setText(QString::fromStdString(RandomHex8()));
  new_write_password_second_->setText(QString::fromStdString(RandomHex8()));
}

void ClockKeyPage::ReadProtected() {
  // Stops before the key's memory is touched when the required user key is not there.
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  const int count = read_count_spin_->Value();
  // The fallback is 8, the first place of the area this page works on.
  const int start = read_address_spin_->ValueOr(8);
  std::string text;
  const std::int32_t code = ReadKeyString(*services_.keys, start, count, text, true, Text(old_read_password_first_),
                                          Text(old_read_password_second_), key_path_);
  if (code != 0) {
    ShowError(*services_.prompt, code);
    return;
  }
  // The bytes as read are kept beside the decoded text, because WriteProtected hands them to
  // Utf8ToGbk together with the edited text. A failed read returns earlier and leaves the previous
  // bytes and the shown text unchanged.
  protected_read_ = text;
  read_data_edit_->setText(QString::fromStdString(GbkToUtf8(text)));
  ShowInformation(*services_.prompt, "提示", "读数据成功！");
}

void ClockKeyPage::WriteProtected() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  // Asked after the key check, so the user does not confirm a write that has no key to go to.
  if (!AskYesNo(*services_.prompt, "确实要将以下字符串写入到EPROM存储器吗？")) return;
  // The write address has its own field, so data read from one place can be written to another
  // without changing the read address.
  const int start = write_address_spin_->ValueOr(8);
  // Reverses the conversion of ReadProtected: the field holds Unicode text, the key GBK bytes.
  // Access is by the old write password, not the read password or the new one still being typed.
  const std::int32_t code =
      WriteKeyString(*services_.keys, start, Utf8ToGbk(write_data_edit_->text().toStdString(), protected_read_), true,
                     Text(old_write_password_first_), Text(old_write_password_second_), key_path_);
  if (code != 0)
    ShowError(*services_.prompt, code);
  else
    ShowInformation(*services_.prompt, "提示", "写数据成功！");
}

}  // namespace keytool
