#include "pages/custom_key_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "error_box.h"
#include "form_add_cus_key.h"
#include "keytool/custom_key_store.h"
#include "keytool/error_texts.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"

namespace keytool {

QString CustomKeyGroup::Placeholder() { return QStringLiteral("<未选择密匙名称>"); }

CustomKeyGroup::CustomKeyGroup(const Names& names, CustomKeyStore& store, const KeytoolServices& services,
                               QWidget* parent)
    : QGroupBox(QStringLiteral("选择或添加自定义密匙（如有添加或修改密匙时，请及时备份一次，以免密匙丢失）"),
                parent),
      store_(store),
      services_(services) {
  Grid = new QGridLayout(this);
  List = new QComboBox(this);
  List->setEditable(true);
  List->setInsertPolicy(QComboBox::NoInsert);
  Code1 = new QLineEdit(this);
  Code2 = new QLineEdit(this);
  Add = new QPushButton(QStringLiteral("添加密匙…"), this);
  Remove = new QPushButton(QStringLiteral("删除密匙"), this);
  Backup = new QPushButton(QStringLiteral("备份密匙…"), this);
  const std::pair<QWidget*, const char*> named[] = {{List, names.list},     {Code1, names.code1},
                                                    {Code2, names.code2},   {Add, names.add},
                                                    {Remove, names.remove}, {Backup, names.backup}};
  for (const auto& [widget, name] : named) widget->setObjectName(QString::fromLatin1(name));
  for (QLineEdit* code : {Code1, Code2}) code->setReadOnly(true);
  Remove->setEnabled(false);
  Grid->addWidget(List, 0, 0, 1, 3);
  Grid->addWidget(Code1, 1, 0);
  Grid->addWidget(new QLabel(QStringLiteral("－"), this), 1, 1);
  Grid->addWidget(Code2, 1, 2);
  Grid->addWidget(Add, 0, 3);
  Grid->addWidget(Remove, 0, 4);
  Grid->addWidget(Backup, 1, 3, 1, 2);
}

void CustomKeyGroup::Expose(QComboBox*& list, QLineEdit*& code1, QLineEdit*& code2, QPushButton*& add,
                            QPushButton*& remove, QPushButton*& backup) const {
  list = List;
  code1 = Code1;
  code2 = Code2;
  add = Add;
  remove = Remove;
  backup = Backup;
}

void CustomKeyGroup::Fill(const std::vector<std::string>& names) {
  const QSignalBlocker block(List);
  List->clear();
  List->addItem(Placeholder());
  for (const std::string& name : names) List->addItem(QString::fromStdString(name));
  List->setEditText(Placeholder());
  ShowNoKey();
}

void CustomKeyGroup::ShowNoKey() {
  Code1->clear();
  Code2->clear();
  Remove->setEnabled(false);
}

CustomKeyGroup::Choice CustomKeyGroup::ShowChosenKey() {
  const QString text = List->currentText();
  if (text == Placeholder()) {
    ShowNoKey();
    return Choice::None;
  }
  bool failed = false;
  const auto key = store_.Find(text.toStdString(), &failed);
  if (failed) ShowIoError(*services_.prompt, DatabaseFailureText(kCustomKeyDbName));
  if (!key) return Choice::Unknown;
  Code1->setText(QString::fromStdString(key->code1));
  Code2->setText(QString::fromStdString(key->code2));
  Remove->setEnabled(true);
  return Choice::Stored;
}

bool CustomKeyGroup::DeleteChosenKey() {
  const std::string name = List->currentText().toStdString();
  bool failed = false;
  if (!store_.Find(name, &failed)) {
    if (failed) ShowIoError(*services_.prompt, DatabaseFailureText(kCustomKeyDbName));
    return true;
  }
  UserPrompt& prompt = *services_.prompt;
  if (!AskYesNo(prompt, "确实要删除这密匙吗？", true)) return false;
  if (!AskYesNo(prompt,
                "警告！！！删除后该密匙将永久丢失，用它编译的加密文件将无法再重新生成。"
                "真的要删除此密匙吗？",
                true))
    return false;
  if (!store_.Remove(name)) ShowIoError(prompt, DatabaseFailureText(kCustomKeyDbName));
  return true;
}

void CustomKeyGroup::AddKey(const std::function<void()>& reload) {
  TFormAddCusKey dialog(store_, *services_.prompt, reload, window());
  services_.run_dialog(dialog);
}

void CustomKeyGroup::BackupKeys() {
  QString name = services_.save_file_name(
      window(), {QStringLiteral("将密匙数据库文件保存为"), QStringLiteral("密匙数据库文件(*.mdb)")});
  if (name.isEmpty()) return;
  if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) name += QLatin1String(".mdb");
  const std::string target = name.toStdString();
  if (store_.BackupTo(target))
    ShowInformation(*services_.prompt, "提示", "已成功将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
  else
    ShowWarning(*services_.prompt, "未能将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
}

}  // namespace keytool
