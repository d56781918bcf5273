// Adding, replacing, deleting and backing up custom keys in the main window.
#include <sys/stat.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "hex_field.h"
#include "keytool/custom_key_store.h"
#include "keytool/key_database.h"
#include "window_fixture.h"

using keytool::CodeGeneratorPage;
using keytool::ProjectPage;
using keytool::testing::Choose;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::Paste;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// Fills the add dialog and presses "添加"; the dialog's result tells whether it closed.
std::function<int(QDialog&)> AddDialog(QString name, QString code1, QString code2) {
  // The strings are captured by value because the function runs later, from inside the press that
  // opens the dialog. Questions about an existing name appear during the press on "addButton", so
  // queue their answers beforehand.
  return [=](QDialog& add) {
    add.show();
    Type(Find<QLineEdit>(add, "nameEdit"), name);
    Type(Find<QLineEdit>(add, "code1Edit"), code1);
    Type(Find<QLineEdit>(add, "code2Edit"), code2);
    Press(add, "addButton");
    add.hide();
    return add.result();
  };
}

// The entries are read in list order with the placeholder included, so comparisons with this
// result check the order as well as the names.
QStringList Items(QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

}  // namespace

// Each test gets a fresh fixture but creates the window itself, because keys present at start must
// be stored before f->Create(). Dialog handlers and prompt answers are queued before the press
// that needs them.
class CustomKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { f = std::make_unique<keytool::testing::WindowFixture>(); }
  void cleanup() { f.reset(); }

  void codeFieldsTakeNoControlKeysButCopyPasteBackspaceAndEnter() {
    QLineEdit field;
    keytool::MakeHexField(&field);
    // Keys as the desktop delivers them: Ctrl with a letter carries its control character.
    const auto press = [&field](Qt::Key key, Qt::KeyboardModifiers modifiers, char16_t typed) {
      // The event is built by hand to set its text. The control character is the letter's place in
      // the alphabet: 1 for A, 3 for C, 24 for X.
      QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(QChar(typed)));
      QApplication::sendEvent(&field, &event);
    };
    field.setText("ABCD");
    press(Qt::Key_A, Qt::ControlModifier, 1);  // select all
    QVERIFY(!field.hasSelectedText());
    // The blocked Ctrl+A left nothing selected, so the text is selected directly. Otherwise cut
    // would have nothing to remove and the check below would prove nothing.
    field.selectAll();
    press(Qt::Key_X, Qt::ControlModifier, 24);  // cut
    QCOMPARE(field.text(), QString("ABCD"));
    // The blocked cut left the selection in place, so copy takes the whole "ABCD". The paste below
    // needs it on the clipboard.
    press(Qt::Key_C, Qt::ControlModifier, 3);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("ABCD"));
    // setText leaves the cursor at the end, so the paste appends: "12" becomes "12ABCD".
    field.setText("12");
    press(Qt::Key_V, Qt::ControlModifier, 22);
    QCOMPARE(field.text(), QString("12ABCD"));
    press(Qt::Key_Z, Qt::ControlModifier, 26);  // undo
    // A working undo would have taken the pasted text away again.
    QCOMPARE(field.text(), QString("12ABCD"));
    press(Qt::Key_Backspace, Qt::NoModifier, 8);
    QCOMPARE(field.text(), QString("12ABC"));
    QSignalSpy entered(&field, &QLineEdit::returnPressed);
    press(Qt::Key_Return, Qt::NoModifier, 13);
    QCOMPARE(entered.count(), 1);
  }

  void listsStartWithThePlaceholder() {
    // The key is stored before the window exists, so this tests what the lists load at start.
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    auto& w = f->Create();
    QCOMPARE(Items(Find<QComboBox>(Page<CodeGeneratorPage>(w), "keyList")), QStringList({"<未选择密匙名称>", "alpha"}));
    QCOMPARE(Items(Find<QComboBox>(Page<ProjectPage>(w), "keyList")), QStringList({"<未选择密匙名称>", "alpha"}));
    QCOMPARE(Find<QComboBox>(Page<ProjectPage>(w), "keyList")->currentText(), QString("<未选择密匙名称>"));
    // With the placeholder current there is no key to delete or to compile with.
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "deleteKeyButton")->isEnabled());
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "compileButton")->isEnabled());
  }

  // A start builds only the page it shows; another page is built when its tab is first
  // clicked and then lists the keys as they are by then.
  void aPageFirstShownAfterAKeyWasAddedListsIt() {
    auto& w = f->Create();
    // findChild looks without building anything. Page<ProjectPage> would not do here, since the
    // checks below show that it yields the page with its tab in front.
    QVERIFY(!w.findChild<keytool::ProjectPage*>());
    f->dialogs.push_back(AddDialog("alpha", "0123ABCD", "89ABCDEF"));
    Press(Page<CodeGeneratorPage>(w), "addKeyButton");
    QCOMPARE(Items(Find<QComboBox>(Page<ProjectPage>(w), "keyList")), QStringList({"<未选择密匙名称>", "alpha"}));
    QCOMPARE(Tabs(w)->tabText(Tabs(w)->currentIndex()), QString("自定义加密表达式"));
  }

  void addsAKeyTrimmedAndInUpperCase() {
    auto& w = f->Create();
    // The blanks around the name and the lower-case codes are what this test is about: the list
    // and the store must hold "alpha", "0123ABCD" and "89ABCDEF".
    f->dialogs.push_back(AddDialog("  alpha  ", "0123abcd", "89abcdef"));
    Press(Page<ProjectPage>(w), "addKeyButton");
    QCOMPARE(Items(Find<QComboBox>(Page<ProjectPage>(w), "keyList")), QStringList({"<未选择密匙名称>", "alpha"}));
    QCOMPARE(f->prompt.shown.back().caption, std::string("信息"));
    // The store is asked directly, since the list alone would not show the codes.
    const auto key = f->data->custom_keys.Find("alpha");
    QVERIFY(key.has_value());
    QCOMPARE(key->code1, std::string("0123ABCD"));
    QCOMPARE(key->code2, std::string("89ABCDEF"));
  }

  void refusesBadCodesAndKeepsTheDialogOpen() {
    auto& w = f->Create();
    // One handler presses the button three times in the same dialog, which works because a refused
    // entry leaves it open.
    f->dialogs.push_back([](QDialog& add) {
      Type(Find<QLineEdit>(add, "nameEdit"), "alpha");
      Type(Find<QLineEdit>(add, "code1Edit"), "1234567");
      Type(Find<QLineEdit>(add, "code2Edit"), "89ABCDEF");
      Press(add, "addButton");
      // The result is noted after the first press so that an early acceptance is caught even if
      // later presses change it.
      const int first = add.result();
      Paste(Find<QLineEdit>(add, "code1Edit"), "G");  // a letter that cannot be typed
      Press(add, "addButton");
      // The placeholder text does not count as a name. The first code is still wrong at this
      // press, yet the message asks for the name, so the name is checked before the codes.
      Type(Find<QLineEdit>(add, "nameEdit"), "<未选择密匙名称>");
      Press(add, "addButton");
      return first == QDialog::Accepted || add.result() == QDialog::Accepted ? 1 : 0;
    });
    Press(Page<ProjectPage>(w), "addKeyButton");
    // The whole list is compared, so each press must give exactly one message, for the first
    // problem found.
    QCOMPARE(f->Texts(), QStringList({"密匙错误，密匙码长度不正确！返回码：-10009",
                                      "密匙错误，密匙码必需为十六进制字符串！返回码：-10010",
                                      "请输入密匙的名称！"}));
    QVERIFY(!f->data->custom_keys.Find("alpha").has_value());
  }

  void aNameOfBlanksIsNoNameAndEnterOnAddAdds() {
    auto& w = f->Create();
    f->dialogs.push_back([](QDialog& add) {
      add.show();
      // Key presses and focus need an active window. If it does not become active, the handler
      // gives up and no key is added, which the checks below report.
      if (!QTest::qWaitForWindowActive(&add)) return -1;
      // Both codes are valid here, so the blank name is the one thing that can be refused.
      Type(Find<QLineEdit>(add, "nameEdit"), "   ");
      Type(Find<QLineEdit>(add, "code1Edit"), "11223344");
      Type(Find<QLineEdit>(add, "code2Edit"), "55667788");
      Find<QPushButton>(add, "addButton")->setFocus();
      QTest::keyClick(Find<QPushButton>(add, "addButton"), Qt::Key_Return);
      Type(Find<QLineEdit>(add, "nameEdit"), "beta");
      QTest::keyClick(Find<QPushButton>(add, "addButton"), Qt::Key_Return);
      return add.result();
    });
    Press(Page<ProjectPage>(w), "addKeyButton");
    // The first message is checked because adding "beta" afterwards may show one of its own.
    QCOMPARE(f->Texts().first(), QString("请输入密匙的名称！"));
    // A name trimmed to nothing must not have been stored under the empty string.
    QVERIFY(!f->data->custom_keys.Find("").has_value());
    QVERIFY(f->data->custom_keys.Find("beta").has_value());
  }

  void replacingAsksTwiceAndIsOneChange() {
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    f->AddKey("beta", "11111111", "22222222");
    auto& w = f->Create();
    // Yes to the first question and No to the second: the replacement must not happen until both
    // are confirmed.
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    f->dialogs.push_back(AddDialog("alpha", "AAAAAAAA", "BBBBBBBB"));
    Press(Page<ProjectPage>(w), "addKeyButton");
    QCOMPARE(f->data->custom_keys.Find("alpha")->code1, std::string("0123ABCD"));
    // Just the two questions were shown, so refusing the second one brings no further message.
    QCOMPARE(f->prompt.shown.size(), std::size_t{2});
    QCOMPARE(f->prompt.shown[0].text, std::string("此密匙名称已存在，要替代它吗？"));
    // The preselected answer is No, so replacing a key takes a deliberate choice.
    QCOMPARE(f->prompt.shown[0].default_answer, PromptAnswer::No);
    QVERIFY(QString::fromStdString(f->prompt.shown[1].text).startsWith("警告！！！"));
    QVERIFY(QString::fromStdString(f->prompt.shown[1].text)
                .endsWith("建议你为现在的密匙另命名一名称。真的要替代此密匙吗？"));

    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    f->dialogs.push_back(AddDialog("alpha", "AAAAAAAA", "BBBBBBBB"));
    Press(Page<ProjectPage>(w), "addKeyButton");
    QCOMPARE(f->data->custom_keys.Find("alpha")->code1, std::string("AAAAAAAA"));
    // The replaced key moves to the end, so "alpha", "beta" becomes "beta", "alpha". The list is
    // read on the other page to show that the change reaches both.
    QCOMPARE(Items(Find<QComboBox>(Page<CodeGeneratorPage>(w), "keyList")),
             QStringList({"<未选择密匙名称>", "beta", "alpha"}));
  }

  void choosingAKeyShowsItsCodesAndEnablesCompile() {
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    auto& w = f->Create();
    // Index 0 is the placeholder, so index 1 is the single stored key.
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "keyCode1Edit")->text(), QString("0123ABCD"));
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "keyCode2Edit")->text(), QString("89ABCDEF"));
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "deleteKeyButton")->isEnabled());
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "compileButton")->isEnabled());
    // "alp" is the beginning of a stored name, but a name has to match in full. Falling back to
    // the placeholder also clears the codes and disables compiling.
    Paste(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), "alp");  // not a stored name: back to the placeholder
    QCOMPARE(Find<QComboBox>(Page<ProjectPage>(w), "keyList")->currentText(), QString("<未选择密匙名称>"));
    QVERIFY(Find<QLineEdit>(Page<ProjectPage>(w), "keyCode1Edit")->text().isEmpty());
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "compileButton")->isEnabled());
  }

  void deletingAsksTwice() {
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    auto& w = f->Create();
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    // The second question is answered No, so the key must still be there after the press.
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    Press(Page<ProjectPage>(w), "deleteKeyButton");
    QVERIFY(f->data->custom_keys.Find("alpha").has_value());
    QCOMPARE(f->prompt.shown[0].text, std::string("确实要删除这密匙吗？"));
    QVERIFY(QString::fromStdString(f->prompt.shown[1].text).endsWith("真的要删除此密匙吗？"));

    // The refused deletion left the key chosen, so the button can be pressed again without
    // choosing it anew.
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    Press(Page<ProjectPage>(w), "deleteKeyButton");
    QVERIFY(!f->data->custom_keys.Find("alpha").has_value());
    QCOMPARE(Items(Find<QComboBox>(Page<ProjectPage>(w), "keyList")), QStringList({"<未选择密匙名称>"}));
    // Deleting the chosen key brings the list back to the placeholder, and the buttons that need a
    // key follow.
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "deleteKeyButton")->isEnabled());
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "compileButton")->isEnabled());
  }

  void backupIsAnOwnerOnlyCopy() {
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    auto& w = f->Create();
    // The name has no extension, so ".mdb" is added and the copy is looked for as "copy.mdb".
    f->save_names << QString::fromStdString(f->File("copy"));
    Press(Page<ProjectPage>(w), "backupKeysButton");
    const std::string copy = f->File("copy.mdb");
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("已成功将密匙文件“Key_DB2.mdb”备份到“" + copy + "”文件中！"));
    struct stat info {};
    QCOMPARE(::stat(copy.c_str(), &info), 0);
    // The mask 0777 drops the file type bits from the mode. What remains, 0600, lets the owner
    // read and write and gives group and others nothing.
    QCOMPARE(info.st_mode & 0777, 0600u);
    // A separate store opens the copy, which shows that it is a usable key file and not merely a
    // file of that name.
    keytool::CustomKeyStore store;
    QVERIFY(store.Open(copy));
    QVERIFY(store.Find("alpha").has_value());

    // An extension in capitals counts as present, so the name is used as given and not turned into
    // "other.MDB.mdb".
    f->save_names << QString::fromStdString(f->File("other.MDB"));
    Press(Page<ProjectPage>(w), "backupKeysButton");
    QVERIFY(QFile::exists(QString::fromStdString(f->File("other.MDB"))));
    // The folder "missing" was not created, so the copy cannot be written and the user gets a
    // warning.
    f->save_names << QString::fromStdString(f->File("missing/x"));
    Press(Page<ProjectPage>(w), "backupKeysButton");
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
  }

 private:
  // Owns the window that Create returns by reference, so such a reference must not outlive
  // cleanup.
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(CustomKeysTest)
#include "custom_keys_test.moc"
