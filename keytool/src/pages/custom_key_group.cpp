/*
 * Runs the group where a custom key is picked, added, deleted and backed up. A change of the
 * list's text goes to KeyTextChanged, which has ShowChosenKey look the name up in the store and
 * show its codes, then sets the page's dependent button and emits the signals. Adding and deleting
 * leave the list alone: they emit keysChanged, and the list changes when Fill is called with the
 * new names. SetDependentButton has to be called before a key is chosen, because KeyTextChanged
 * relies on the button and its condition.
 */
#include "pages/custom_key_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "add_custom_key_dialog.h"
#include "error_box.h"
#include "keytool/custom_key_store.h"
#include "keytool/error_texts.h"
#include "keytool/generator_selection.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"

namespace keytool {
namespace {

QString Placeholder() { return QString::fromUtf8(kNoKeyText); }

}  // namespace

CustomKeyGroup::CustomKeyGroup(CustomKeyStore& store, const KeytoolServices& services, QWidget* parent)
    : QGroupBox(QStringLiteral("选择或添加自定义密匙（如有添加或修改密匙时，请及时备份一次，以免密匙丢失）"), parent),
      store_(store),
      services_(services) {
  setObjectName(QStringLiteral("customKeyGroup"));
  BuildControls();
  connect(list_, &QComboBox::currentTextChanged, this, &CustomKeyGroup::KeyTextChanged);
  connect(add_, &QPushButton::clicked, this, &CustomKeyGroup::AddKey);
  connect(remove_, &QPushButton::clicked, this, &CustomKeyGroup::DeleteChosenKey);
  connect(backup_, &QPushButton::clicked, this, &CustomKeyGroup::BackupKeys);
}

void CustomKeyGroup::BuildControls() {
  grid_ = new QGridLayout(this);
  list_ = new QComboBox(this);
  list_->setEditable(true);
  list_->setInsertPolicy(QComboBox::NoInsert);
  code1_ = new QLineEdit(this);
  code2_ = new QLineEdit(this);
  add_ = new QPushButton(QStringLiteral("添加密匙…"), this);
  remove_ = new QPushButton(QStringLiteral("删除密匙"), this);
  backup_ = new QPushButton(QStringLiteral("备份密匙…"), this);
  const std::pair<QWidget*, const char*> named[] = {{list_, "keyList"},           {code1_, "keyCode1Edit"},
                                                    {code2_, "keyCode2Edit"},     {add_, "addKeyButton"},
                                                    {remove_, "deleteKeyButton"}, {backup_, "backupKeysButton"}};
  for (const auto& [widget, name] : named) widget->setObjectName(QString::fromLatin1(name));
  for (QLineEdit* code : {code1_, code2_}) code->setReadOnly(true);
  remove_->setEnabled(false);
  grid_->addWidget(list_, 0, 0, 1, 3);
  grid_->addWidget(code1_, 1, 0);
  grid_->addWidget(new QLabel(QStringLiteral("－"), this), 1, 1);
  grid_->addWidget(code2_, 1, 2);
  grid_->addWidget(add_, 0, 3);
  grid_->addWidget(remove_, 0, 4);
  grid_->addWidget(backup_, 1, 3, 1, 2);
}

void CustomKeyGroup::AddBesideCodes(QPushButton* button) { grid_->addWidget(button, 1, 5); }

void CustomKeyGroup::SetDependentButton(QPushButton* button, std::function<bool()> ready) {
  dependent_ = button;
  dependent_ready_ = std::move(ready);
}

void CustomKeyGroup::KeyTextChanged() {
  switch (ShowChosenKey()) {
    case Choice::None:
      dependent_->setEnabled(false);
      break;
    case Choice::Stored:
      // The condition is asked again at each choice, so it may depend on what the page holds at
      // that moment.
      dependent_->setEnabled(dependent_ready_());
      break;
    case Choice::Unknown:
      // Slots connected directly run before keyChosen goes out below, so a reload of the lists
      // made in answer to this signal is already done by then.
      emit keysChanged();
      break;
  }
  emit keyChosen();
}

void CustomKeyGroup::Choose(const QString& name, int index) {
  {
    // Blocked so that the selection does not start KeyTextChanged by itself: the call below then
    // runs it exactly once, also when the text stays the same.
    const QSignalBlocker block(list_);
    const int typed = list_->findText(name);
    // The name wins over the index: with the placeholder at 0 and keys A and B after it, name B
    // gives 2 whatever index says. A name that is not found falls back to index.
    list_->setCurrentIndex(typed >= 0 ? typed : index);
  }
  KeyTextChanged();
}

QString CustomKeyGroup::ChosenName() const { return list_->currentText(); }

int CustomKeyGroup::ChosenIndex() const { return list_->currentIndex(); }

std::string CustomKeyGroup::Code1() const { return code1_->text().toStdString(); }

std::string CustomKeyGroup::Code2() const { return code2_->text().toStdString(); }

void CustomKeyGroup::Fill(const std::vector<std::string>& names) {
  // Without the block, clearing the list would start a lookup of an empty name, whose keysChanged
  // would ask for another fill in the middle of this one. As no signal leaves here, codes and
  // buttons are reset directly below.
  const QSignalBlocker block(list_);
  list_->clear();
  list_->addItem(Placeholder());
  for (const std::string& name : names) list_->addItem(QString::fromStdString(name));
  list_->setEditText(Placeholder());
  ShowNoKey();
  if (dependent_) dependent_->setEnabled(false);
}

void CustomKeyGroup::ShowNoKey() {
  code1_->clear();
  code2_->clear();
  remove_->setEnabled(false);
}

CustomKeyGroup::Choice CustomKeyGroup::ShowChosenKey() {
  const QString text = list_->currentText();
  if (text == Placeholder()) {
    ShowNoKey();
    return Choice::None;
  }
  bool failed = false;
  const auto key = store_.Find(text.toStdString(), &failed);
  if (failed) ShowIoError(*services_.prompt, DatabaseFailureText(kCustomKeyDbName));
  if (!key) return Choice::Unknown;
  code1_->setText(QString::fromStdString(key->code1));
  code2_->setText(QString::fromStdString(key->code2));
  remove_->setEnabled(true);
  return Choice::Stored;
}

// The name is looked up again, as the store may have changed after it was chosen; a name that is
// gone just leads to a reload. A No to either question leaves the key in place.
void CustomKeyGroup::DeleteChosenKey() {
  const std::string name = list_->currentText().toStdString();
  bool failed = false;
  if (!store_.Find(name, &failed)) {
    if (failed) ShowIoError(*services_.prompt, DatabaseFailureText(kCustomKeyDbName));
    emit keysChanged();
    return;
  }
  UserPrompt& prompt = *services_.prompt;
  if (!AskYesNo(prompt, "确实要删除这密匙吗？", true)) return;
  if (!AskYesNo(prompt,
                "警告！！！删除后该密匙将永久丢失，用它编译的加密文件将无法再重新生成。"
                "真的要删除此密匙吗？",
                true))
    return;
  if (!store_.Remove(name)) ShowIoError(prompt, DatabaseFailureText(kCustomKeyDbName));
  // Sent also after a failed removal, so that the lists can be matched to what the store really
  // holds.
  emit keysChanged();
}

void CustomKeyGroup::AddKey() {
  AddCustomKeyDialog dialog(store_, *services_.prompt, window());
  services_.run_dialog(dialog);
  if (dialog.AddedKey()) emit keysChanged();
}

void CustomKeyGroup::BackupKeys() {
  QString name = services_.save_file_name(
      window(), {QStringLiteral("将密匙数据库文件保存为"), QStringLiteral("密匙数据库文件(*.mdb)")});
  if (name.isEmpty()) return;
  // So keys becomes keys.mdb, keys.MDB stays as it is, and keys.bak becomes keys.bak.mdb.
  if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) name += QLatin1String(".mdb");
  const std::string target = name.toStdString();
  if (store_.BackupTo(target))
    ShowInformation(*services_.prompt, "提示", "已成功将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
  else
    ShowWarning(*services_.prompt, "未能将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
}

}  // namespace keytool
