// The two custom-key groups of the main window and the generator page that holds one.
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data_module.h"
#include "form_add_cus_key.h"
#include "form_main.h"
#include "keytool/prompt.h"

namespace keytool {
namespace {

// Builds the key group that two pages use and keeps both lists in step with the key store. A
// change of a list's text goes through KeyChosen, which shows the two codes of a stored key or,
// for an unknown name, resets everything through LoadCustomKeys. A confirmed deletion ends there
// as well, and the add dialog gets it as a callback, so a change made on one page reaches the
// other. LoadCustomKeys touches controls of both pages, so both must be built before it runs. The
// text below is the first entry of both lists and stands for no choice.
constexpr const char* kNoKey = "<未选择密匙名称>";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Creates the six controls and hands them back through the reference parameters, so one routine
// can fill different members for each page. The add and backup buttons are connected here because
// they act the same on both pages; the list and the delete button are left to the caller, whose
// handlers differ.
QGroupBox* TFormMain::BuildKeyGroup(QWidget* page, QComboBox*& list, QLineEdit*& code1,
                                    QLineEdit*& code2, QPushButton*& add, QPushButton*& remove,
                                    QPushButton*& backup, const char* names[6]) {
  auto* group = new QGroupBox(
      QStringLiteral("选择或添加自定义密匙（如有添加或修改密匙时，请及时备份一次，以免密匙丢失）"), page);
  auto* layout = new QGridLayout(group);
  list = new QComboBox(group);
  list->setEditable(true);
  // Without NoInsert, pressing Enter would add the typed text to the list as though it were a
  // stored key.
  list->setInsertPolicy(QComboBox::NoInsert);
  code1 = new QLineEdit(group);
  code2 = new QLineEdit(group);
  add = new QPushButton(QStringLiteral("添加密匙…"), group);
  remove = new QPushButton(QStringLiteral("删除密匙"), group);
  backup = new QPushButton(QStringLiteral("备份密匙…"), group);
  // The order must match names, and the array copies the pointers, so it can be filled only after
  // the controls are created.
  QWidget* widgets[] = {list, code1, code2, add, remove, backup};
  for (int i = 0; i < 6; ++i) widgets[i]->setObjectName(QString::fromLatin1(names[i]));
  for (QLineEdit* code : {code1, code2}) code->setReadOnly(true);
  remove->setEnabled(false);
  // The list spans columns 0 to 2 above the two codes and the dash; the buttons take columns 3 and
  // 4. BuildProjectPage relies on column 5 being free.
  layout->addWidget(list, 0, 0, 1, 3);
  layout->addWidget(code1, 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("－"), group), 1, 1);
  layout->addWidget(code2, 1, 2);
  layout->addWidget(add, 0, 3);
  layout->addWidget(remove, 0, 4);
  layout->addWidget(backup, 1, 3, 1, 2);
  connect(add, &QPushButton::clicked, this, &TFormMain::BitBtn2Click);
  connect(backup, &QPushButton::clicked, this, &TFormMain::BitBtn8Click);
  return group;
}

QWidget* TFormMain::BuildGeneratorPage() {
  auto* page = new QWidget(PageControl1);
  auto* layout = new QVBoxLayout(page);
  const char* names[6] = {"ComboBox1", "Edit7", "Edit8", "BitBtn4", "BitBtn5", "BitBtn8"};
  layout->addWidget(BuildKeyGroup(page, ComboBox1, Edit7, Edit8, BitBtn4, BitBtn5, BitBtn8, names));
  connect(ComboBox1, &QComboBox::currentTextChanged, this, &TFormMain::ComboBox1Change);
  connect(BitBtn5, &QPushButton::clicked, this, &TFormMain::BitBtn5Click);

  auto* row = new QHBoxLayout;
  ComboBox5 = new QComboBox(page);
  ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
  ComboBox5->addItem(QStringLiteral("<未选择开发语言>"));
  BitBtn3 = new QPushButton(QStringLiteral("生成函数…"), page);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setEnabled(false);
  row->addWidget(ComboBox5);
  row->addStretch();
  row->addWidget(BitBtn3);
  layout->addLayout(row);

  auto* split = new QVBoxLayout;
  split->setSpacing(0);
  Memo3 = new QPlainTextEdit(page);
  Memo3->setObjectName(QStringLiteral("Memo3"));
  Memo3->setFixedHeight(192);
  Panel2 = new QFrame(page);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(3);
  Panel2->setCursor(Qt::SplitVCursor);
  // The thin bar's mouse events go to this window's eventFilter. Memo4 has the stretch factor
  // among the three, so it takes the room left when Memo3's fixed height changes.
  Panel2->installEventFilter(this);
  Memo4 = new QPlainTextEdit(page);
  Memo4->setObjectName(QStringLiteral("Memo4"));
  split->addWidget(Memo3);
  split->addWidget(Panel2);
  split->addWidget(Memo4, 1);
  layout->addLayout(split, 1);
  return page;
}

void TFormMain::LoadCustomKeys() {
  for (QComboBox* list : {ComboBox1, ComboBox3}) {
    // Clearing and filling change the text, and without the block that would run KeyChosen, which
    // can call back into this method.
    const QSignalBlocker block(list);
    list->clear();
    list->addItem(QString::fromUtf8(kNoKey));
    list->setEditText(QString::fromUtf8(kNoKey));
  }
  // A null result from an open store is a failed read and is reported. A closed store is passed
  // over, leaving just the placeholder in the lists.
  if (const auto names = data_.ADOTCurrentKey.Names()) {
    for (const std::string& name : *names) {
      const QSignalBlocker block1(ComboBox1);
      const QSignalBlocker block3(ComboBox3);
      ComboBox1->addItem(Q(name));
      ComboBox3->addItem(Q(name));
    }
  } else if (data_.ADOTCurrentKey.IsOpen()) {
    ShowIoError(Q(data_.ADOTCurrentKey.LastError()));
  }
  // With signals blocked KeyChosen does not run for the placeholder, so the fields and buttons are
  // reset by hand.
  for (QLineEdit* code : {Edit7, Edit8, Edit11, Edit12}) code->clear();
  for (QPushButton* button : {BitBtn5, BitBtn7, BitBtn3, BitBtn22}) button->setEnabled(false);
}

bool TFormMain::IsGeneratorReady() const {
  // The generator's own choices (function, project) come with its page; until then it is
  // never ready.
  return false;
}

// Brings one group into line with the text of its list. The placeholder is dealt with before the
// store is asked, so it is never looked up as a name.
void TFormMain::KeyChosen(QComboBox* list, QLineEdit* code1, QLineEdit* code2, QPushButton* remove,
                          QPushButton* dependent, bool generator) {
  const QString text = list->currentText();
  if (text == QString::fromUtf8(kNoKey)) {
    code1->clear();
    code2->clear();
    remove->setEnabled(false);
    dependent->setEnabled(false);
    return;
  }
  bool failed = false;
  // An empty result can mean an absent name or a failed read; failed tells them apart, and just
  // the failure is reported. Both end in a reload, which has already reset the fields, hence the
  // early return.
  const auto key = data_.ADOTCurrentKey.Find(text.toStdString(), &failed);
  if (failed) ShowIoError(Q(data_.ADOTCurrentKey.LastError()));
  if (!key) {
    LoadCustomKeys();
    return;
  }
  code1->setText(Q(key->code1));
  code2->setText(Q(key->code2));
  remove->setEnabled(true);
  dependent->setEnabled(generator ? IsGeneratorReady() : true);
}

void TFormMain::ComboBox1Change() { KeyChosen(ComboBox1, Edit7, Edit8, BitBtn5, BitBtn3, true); }

void TFormMain::ComboBox3Change() { KeyChosen(ComboBox3, Edit11, Edit12, BitBtn7, BitBtn22, false); }

// Checks that the name is stored before asking anything, so the placeholder or an unknown name
// leads to a reload, not a question. Two confirmations follow, because files encrypted with a lost
// key cannot be generated again.
void TFormMain::DeleteCustomKey(const QString& name) {
  bool failed = false;
  if (!data_.ADOTCurrentKey.Find(name.toStdString(), &failed)) {
    if (failed) ShowIoError(Q(data_.ADOTCurrentKey.LastError()));
    LoadCustomKeys();
    return;
  }
  UserPrompt& prompt = *services_.prompt;
  if (!AskYesNo(prompt, "确实要删除这密匙吗？", true)) return;
  if (!AskYesNo(prompt,
                "警告！！！删除后该密匙将永久丢失，用它编译的加密文件将无法再重新生成。"
                "真的要删除此密匙吗？",
                true))
    return;
  if (!data_.ADOTCurrentKey.Remove(name.toStdString())) ShowIoError(Q(data_.ADOTCurrentKey.LastError()));
  // Reloads even after a failed removal, so the lists show what the store really holds.
  LoadCustomKeys();
}

void TFormMain::BitBtn5Click() { DeleteCustomKey(ComboBox1->currentText()); }

void TFormMain::BitBtn7Click() { DeleteCustomKey(ComboBox3->currentText()); }

void TFormMain::BitBtn2Click() {
  // The dialog lives on the stack and holds a callback into this window, so run_dialog must not
  // return before the dialog is finished.
  TFormAddCusKey dialog(data_.ADOTCurrentKey, *services_.prompt, [this] { LoadCustomKeys(); }, this);
  services_.run_dialog(dialog);
}

void TFormMain::BitBtn8Click() {
  QString name = services_.save_file_name(
      this, {QStringLiteral("将密匙数据库文件保存为"), QStringLiteral("密匙数据库文件(*.mdb)")});
  if (name.isEmpty()) return;
  // The test ignores case: "keys.MDB" is kept, "keys" becomes "keys.mdb" and "keys.bak" becomes
  // "keys.bak.mdb".
  if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) name += QLatin1String(".mdb");
  const std::string target = name.toStdString();
  if (data_.ADOTCurrentKey.BackupTo(target))
    ShowInformation(*services_.prompt, "提示",
                    "已成功将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
  else
    ShowWarning(*services_.prompt, "未能将密匙文件“Key_DB2.mdb”备份到“" + target + "”文件中！");
}

}  // namespace keytool
