/*
 * Shows what the attached keys report, and reads and writes text in the user key's memory.
 * ShowKeyInfo asks the keys through ReadKeyInfo and puts its strings into the labels. ReadMemory
 * and WriteMemory share the start address and the text field, and memory_read_ links them: a read
 * keeps the raw GBK bytes there, and a write hands them to the conversion back from UTF-8. Both
 * first need RequireUserKey to succeed on the shared key path, and both report a nonzero code as
 * an error.
 */
#include "pages/key_info_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "help_topic.h"
#include "keytool/gbk.h"
#include "keytool/key_routines.h"
#include "keytool/prompt.h"
#include "page_context.h"
#include "spin_edit.h"

namespace keytool {
namespace {

QLabel* ValueLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(120);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

KeyInfoPage::KeyInfoPage(PageContext& context, QWidget* parent)
    : QWidget(parent), context_(context), services_(context.services) {
  setObjectName(QStringLiteral("keyInfoPage"));
  auto* layout = new QVBoxLayout(this);
  BuildInfo(layout);
  BuildMemory(layout);
  layout->addStretch();
  SetHelpTopic(this, "写入加密锁.htm");
  connect(read_memory_button_, &QPushButton::clicked, this, &KeyInfoPage::ReadMemory);
  connect(write_memory_button_, &QPushButton::clicked, this, &KeyInfoPage::WriteMemory);
}

void KeyInfoPage::BuildInfo(QVBoxLayout* layout) {
  auto* info = new QGroupBox(QStringLiteral("加密锁信息"), this);
  info->setObjectName(QStringLiteral("keyInfoGroup"));
  auto* grid = new QGridLayout(info);
  master_id_label_ = ValueLabel("masterIdLabel", info);
  master_version_label_ = ValueLabel("masterVersionLabel", info);
  user_id_label_ = ValueLabel("userIdLabel", info);
  user_version_label_ = ValueLabel("userVersionLabel", info);
  model_label_ = ValueLabel("modelLabel", info);
  clock_label_ = ValueLabel("clockLabel", info);
  memory_test_label_ = ValueLabel("memoryTestLabel", info);
  const std::pair<const char*, QLabel*> rows[] = {
      {"主锁ID：", master_id_label_},        {"主锁版本：", master_version_label_}, {"用户锁ID：", user_id_label_},
      {"用户锁版本：", user_version_label_}, {"加密锁型号：", model_label_},        {"时钟锁：", clock_label_},
      {"E型存储器：", memory_test_label_}};
  // Two columns: the master key's lines, then the user key's.
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    // The first two rows go to column 0, the rest to column 2, counted from row 0 again: i = 4,
    // the model, gives row 2 with its value in column 3. Another line for the master key would
    // have to move the split at 2 here and in the row below.
    const int column = i < 2 ? 0 : 2;
    const int row = i < 2 ? i : i - 2;
    grid->addWidget(new QLabel(QString::fromUtf8(rows[i].first), info), row, column, Qt::AlignRight);
    grid->addWidget(rows[i].second, row, column + 1);
  }
  // Spare width goes to the two value columns; the captions keep their own width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(info);
}

void KeyInfoPage::BuildMemory(QVBoxLayout* layout) {
  auto* memory = new QGroupBox(QStringLiteral("读写外部存储器(8..511区域)数据"), this);
  memory->setObjectName(QStringLiteral("memoryGroup"));
  auto* form = new QGridLayout(memory);
  // The lower bound also decides StartAddress: 31 is the lowest address this page reads or writes.
  start_address_spin_ = new SpinEdit(31, 511, 31, 3, memory);
  start_address_spin_->setObjectName(QStringLiteral("startAddressSpin"));
  byte_count_spin_ = new SpinEdit(1, 512, 10, 3, memory);
  byte_count_spin_->setObjectName(QStringLiteral("byteCountSpin"));
  // Made before the data field, so that Tab from the field goes to the write button beside it,
  // not to the read button, whose Enter would replace the text just typed.
  read_memory_button_ = new QPushButton(QStringLiteral("读操作"), memory);
  read_memory_button_->setObjectName(QStringLiteral("readMemoryButton"));
  memory_text_edit_ = new QLineEdit(memory);
  memory_text_edit_->setObjectName(QStringLiteral("memoryTextEdit"));
  write_memory_button_ = new QPushButton(QStringLiteral("写操作"), memory);
  write_memory_button_->setObjectName(QStringLiteral("writeMemoryButton"));
  for (SpinEdit* spin : {start_address_spin_, byte_count_spin_}) spin->setFixedWidth(80);
  // The two number fields share one grid cell, so that the text field below can take the whole
  // width of column 1.
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(start_address_spin_);
  numbers->addSpacing(16);
  numbers->addWidget(new QLabel(QStringLiteral("读取数据量："), memory));
  numbers->addWidget(byte_count_spin_);
  numbers->addStretch();
  form->addWidget(new QLabel(QStringLiteral("起始位置："), memory), 0, 0);
  form->addLayout(numbers, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("已读取或待写入数据："), memory), 1, 0);
  form->addWidget(memory_text_edit_, 1, 1);
  form->addWidget(read_memory_button_, 0, 2);
  form->addWidget(write_memory_button_, 1, 2);
  form->setColumnStretch(1, 1);
  layout->addWidget(memory);
}

void KeyInfoPage::ShowKeyInfo() {
  // Without a master-key control the labels keep the text they had.
  if (!context_.master_key) return;
  const KeyInfo info = ReadKeyInfo(*services_.keys, *context_.master_key, context_.key_path);
  master_id_label_->setText(Q(info.master_id));
  master_version_label_->setText(Q(info.master_version));
  user_id_label_->setText(Q(info.user_id));
  user_version_label_->setText(Q(info.user_version));
  model_label_->setText(Q(info.model));
  clock_label_->setText(Q(info.clock));
  memory_test_label_->setText(Q(info.memory));
}

int KeyInfoPage::StartAddress() {
  // An empty field starts at 8, which its lower bound turns into 31.
  return start_address_spin_->ValueOr(8);
}

void KeyInfoPage::ReadMemory() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, context_.key_path, false, kUserKeyVersion)) return;
  const int start = StartAddress();
  // A local text, so that a failed read leaves both the field and memory_read_ untouched.
  std::string text;
  const std::int32_t code =
      ReadKeyString(*services_.keys, start, byte_count_spin_->Value(), text, false, "", "", context_.key_path);
  if (code != 0) {
    ShowError(*services_.prompt, code);
    return;
  }
  // Kept as read, because going from GBK to UTF-8 and back may not return the same bytes, for
  // example when the read ends in the middle of a two-byte character.
  memory_read_ = text;
  memory_text_edit_->setText(Q(GbkToUtf8(text)));
  ShowInformation(*services_.prompt, "提示", "读数据成功！");
}

// The question comes after the key check, so that nobody confirms a write that has no key to go
// to. The byte count field plays no part here: what is written follows from the text.
void KeyInfoPage::WriteMemory() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, context_.key_path, false, kUserKeyVersion)) return;
  if (!AskYesNo(*services_.prompt, "确实要将以下字符串写入到EPROM存储器吗？")) return;
  const int start = StartAddress();
  // If the text is still as ReadMemory showed it, memory_read_ gives the original bytes back. It
  // changes only on a successful read, so it outlasts a write.
  const std::int32_t code =
      WriteKeyString(*services_.keys, start, Utf8ToGbk(memory_text_edit_->text().toStdString(), memory_read_), false,
                     "", "", context_.key_path);
  if (code != 0)
    ShowError(*services_.prompt, code);
  else
    ShowInformation(*services_.prompt, "提示", "写数据成功！");
}

}  // namespace keytool
