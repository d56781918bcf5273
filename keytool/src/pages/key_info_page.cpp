#include "pages/key_info_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "keytool/gbk.h"
#include "keytool/key_routines.h"
#include "keytool/prompt.h"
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

KeyInfoPage::KeyInfoPage(const KeytoolServices& services, const std::string& key_path, QWidget* parent)
    : QWidget(parent), services_(services), key_path_(key_path) {
  auto* layout = new QVBoxLayout(this);

  auto* info = new QGroupBox(QStringLiteral("加密锁信息"), this);
  info->setObjectName(QStringLiteral("GroupBox6"));
  auto* grid = new QGridLayout(info);
  Label27 = ValueLabel("Label27", info);
  Label29 = ValueLabel("Label29", info);
  Label47 = ValueLabel("Label47", info);
  Label49 = ValueLabel("Label49", info);
  Label6 = ValueLabel("Label6", info);
  Label78 = ValueLabel("Label78", info);
  Label18 = ValueLabel("Label18", info);
  const std::pair<const char*, QLabel*> rows[] = {
      {"主锁ID：", Label27},     {"主锁版本：", Label29}, {"用户锁ID：", Label47}, {"用户锁版本：", Label49},
      {"加密锁型号：", Label6}, {"时钟锁：", Label78},   {"E型存储器：", Label18}};
  // Two columns: the master key's lines, then the user key's.
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    const int column = i < 2 ? 0 : 2;
    const int row = i < 2 ? i : i - 2;
    grid->addWidget(new QLabel(QString::fromUtf8(rows[i].first), info), row, column, Qt::AlignRight);
    grid->addWidget(rows[i].second, row, column + 1);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(info);

  auto* memory = new QGroupBox(QStringLiteral("读写外部存储器(8..511区域)数据"), this);
  memory->setObjectName(QStringLiteral("GroupBox1"));
  auto* form = new QGridLayout(memory);
  SpinEdit2 = new SpinEdit(31, 511, 31, 3, memory);
  SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
  SpinEdit3 = new SpinEdit(1, 512, 10, 3, memory);
  SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
  // Made before the data field, so that Tab from the field goes to the write button beside it,
  // not to the read button, whose Enter would replace the text just typed.
  BitBtn12 = new QPushButton(QStringLiteral("读操作"), memory);
  BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
  Edit15 = new QLineEdit(memory);
  Edit15->setObjectName(QStringLiteral("Edit15"));
  BitBtn20 = new QPushButton(QStringLiteral("写操作"), memory);
  BitBtn20->setObjectName(QStringLiteral("BitBtn20"));
  for (SpinEdit* spin : {SpinEdit2, SpinEdit3}) spin->setFixedWidth(80);
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(SpinEdit2);
  numbers->addSpacing(16);
  numbers->addWidget(new QLabel(QStringLiteral("读取数据量："), memory));
  numbers->addWidget(SpinEdit3);
  numbers->addStretch();
  form->addWidget(new QLabel(QStringLiteral("起始位置："), memory), 0, 0);
  form->addLayout(numbers, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("已读取或待写入数据："), memory), 1, 0);
  form->addWidget(Edit15, 1, 1);
  form->addWidget(BitBtn12, 0, 2);
  form->addWidget(BitBtn20, 1, 2);
  form->setColumnStretch(1, 1);
  layout->addWidget(memory);
  layout->addStretch();
}

void KeyInfoPage::ShowKeyInfo() {
  if (!master_) return;
  const KeyInfo info = ReadKeyInfo(*services_.keys, *master_, key_path_);
  Label27->setText(Q(info.master_id));
  Label29->setText(Q(info.master_version));
  Label47->setText(Q(info.user_id));
  Label49->setText(Q(info.user_version));
  Label6->setText(Q(info.model));
  Label78->setText(Q(info.clock));
  Label18->setText(Q(info.memory));
}

int KeyInfoPage::StartAddress() {
  // An empty field starts at 8, which its lower bound turns into 31.
  return SpinEdit2->ValueOr(8);
}

void KeyInfoPage::ReadMemory() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  const int start = StartAddress();
  std::string text;
  const std::int32_t code =
      ReadKeyString(*services_.keys, start, SpinEdit3->Value(), text, false, "", "", key_path_);
  if (code != 0) {
    ShowError(*services_.prompt, code);
    return;
  }
  Edit15->setText(Q(GbkToUtf8(text)));
  ShowInformation(*services_.prompt, "提示", "读数据成功！");
}

void KeyInfoPage::WriteMemory() {
  if (!RequireUserKey(*services_.keys, *services_.prompt, key_path_, false, kUserKeyVersion)) return;
  if (!AskYesNo(*services_.prompt, "确实要将以下字符串写入到EPROM存储器吗？")) return;
  const int start = StartAddress();
  const std::int32_t code =
      WriteKeyString(*services_.keys, start, Utf8ToGbk(Edit15->text().toStdString()), false, "", "", key_path_);
  if (code != 0)
    ShowError(*services_.prompt, code);
  else
    ShowInformation(*services_.prompt, "提示", "写数据成功！");
}

}  // namespace keytool
