// What a publisher does end to end in keytool's windows, on simulated keys and the COM
// server as it is built: a project compiled on the expression page runs set by set on the
// test page in the user key to the evaluator's registers; a read password changed on the
// clock page is found again after keytool restarts, and the key answers to it alone.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "com_controls.h"
#include "server_library_list.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::ClockKeyPage;
using keytool::DropDownList;
using keytool::ProjectPage;
using keytool::SpinEdit;
using keytool::TestRunPage;
using keytool::testing::Choose;
using keytool::testing::Drop;
using keytool::testing::DropDown;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::ShowPage;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// The same two values are written again as hex text where the test adds the "publisher" key,
// 0xA1B2C3D4 as "A1B2C3D4". Change them together, so that the user key and keytool work from the
// same codes.
constexpr std::uint32_t kCode1 = 0xA1B2C3D4;
constexpr std::uint32_t kCode2 = 0x0F1E2D3C;

// One string per set, split at the commas into editor lines. The first set can be followed by
// hand: a=5, b=5+3=8, c=8-1=7, d=7&6=6. Only the second reads registers before it assigns them, so
// only its results depend on the random inputs. The fourth goes past 255 (250+10) and below zero
// (5-6), where the key and the evaluator must still agree.
const QStringList kSets = {
    "a=5,b=a+3,c=b-1,d=c&6",
    "a=a+b,b=b-c,c=c^d,d=d|a,a=a&c,b=b>1,c=c<1,d=d+200",
    "a=77,b=a,c=b,d=c,c=1,a=b<1,b=a^c,d=d+1,c=d|b",
    "a=250,b=a+10,c=5,d=c-6,a=b^255,b=7+a,c=3&d,d=1|c,a=a>1,b=b<1,c=c-d,d=d&a,a=b|c,b=c^d,c=d+a,d=a-b,a=d",
};

}  // namespace

// The keys live in sim and the windows in f. Each test sets up its keys, and the files and
// settings it needs, before f->Create() builds the window.
class PublisherPagesTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  void aCompiledProjectRunsInTheUserKeyAsTheEvaluatorComputes() {
    sim->add_master_key("master", 0x0BADCAFE);
    sim->add_user_key("user", 0x5EED);
    sim->provision("user", kCode1, kCode2);
    keytool::ComControlFactory com;
    f->control_factory = &com;
    keytool::testing::WriteServerLibraryList(f->dir.path(), BELMAR_2_LIBRARY);
    f->AddKey("publisher", "A1B2C3D4", "0F1E2D3C");
    auto& w = f->Create();

    keytool::ProjectPage& project = *Page<ProjectPage>(w);
    Choose(Find<QComboBox>(project, "keyList"), "publisher");
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    for (const QString& set : kSets) {
      // Every set gets the same name, "set", which is why the test page below picks them by index
      // and not by name.
      f->dialogs.push_back(keytool::testing::EditorWithLines("set", set.split(',')));
      Press(Page<ProjectPage>(w), "addSetButton");
    }
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, the right key
    Press(Page<ProjectPage>(w), "compileButton");
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));

    keytool::TestRunPage& test = *Page<TestRunPage>(w);
    Drop(Find<QLineEdit>(test, "compiledFileEdit"), {QString::fromStdString(f->File("demo.Exp"))});
    DropDown(Find<DropDownList>(test, "setList"));
    // Compiling must have put all four sets into demo.Exp, one for each press of addSetButton; a
    // lost set would otherwise just shorten the loop.
    QCOMPARE(Find<DropDownList>(test, "setList")->count(), static_cast<int>(kSets.size()));
    for (int i = 0; i < Find<DropDownList>(test, "setList")->count(); ++i) {
      Choose(Find<DropDownList>(test, "setList"), i);
      Press(Page<TestRunPage>(w), "randomInputsButton");
      Press(Page<TestRunPage>(w), "runSetButton");
      const QStringList key = {
          Find<QLineEdit>(test, "keyResultAEdit")->text(), Find<QLineEdit>(test, "keyResultBEdit")->text(),
          Find<QLineEdit>(test, "keyResultCEdit")->text(), Find<QLineEdit>(test, "keyResultDEdit")->text()};
      const QStringList software = {
          Find<QLineEdit>(test, "expectedAEdit")->text(), Find<QLineEdit>(test, "expectedBEdit")->text(),
          Find<QLineEdit>(test, "expectedCEdit")->text(), Find<QLineEdit>(test, "expectedDEdit")->text()};
      // Checked before the comparison, because a run that filled in nothing would leave two equal
      // rows of empty fields. The prompts shown so far serve as the failure message.
      QVERIFY2(!key.contains(QString()), qPrintable(f->Texts().join('\n')));
      QCOMPARE(key, software);
    }
  }

  // Data is written under the factory passwords, then the password is changed and the window
  // rebuilt. Reading the data back proves that the stored password is the one the key now takes.
  void aChangedReadPasswordOutlivesARestart() {
    keytool::testing::AddClockKey(*sim, "clock", 0xC10C);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Press(page, "loadReadPasswordButton");  // no row yet: the factory passwords
    Type(Find<SpinEdit>(page, "writeAddressSpin"), "8");
    Type(Find<QLineEdit>(page, "writeDataEdit"), "secret");
    f->prompt.answers = {PromptAnswer::Yes};
    Press(Page<ClockKeyPage>(w), "writeProtectedButton");
    Type(Find<QLineEdit>(page, "newReadPasswordFirst"), "01234567");
    Type(Find<QLineEdit>(page, "newReadPasswordSecond"), "89ABCDEF");
    f->prompt.answers = {PromptAnswer::Ok};
    Press(Page<ClockKeyPage>(w), "setReadPasswordButton");
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的读密码，并保存到数据库中！"));

    // Window and data are both dropped, so the password cannot come from memory. The simulated
    // clock key in sim stays, as a real key would through a restart.
    f->main.reset();
    f->data.reset();
    auto& again = f->Create();
    ShowPage<ClockKeyPage>(again);
    keytool::ClockKeyPage& restarted = *Page<ClockKeyPage>(again);
    // loadReadPasswordButton is not pressed after the restart, so the page must have filled these
    // fields by itself.
    QCOMPARE(Find<QLineEdit>(restarted, "oldReadPasswordFirst")->text(), QString("01234567"));
    QCOMPARE(Find<QLineEdit>(restarted, "oldReadPasswordSecond")->text(), QString("89ABCDEF"));
    Type(Find<SpinEdit>(restarted, "readAddressSpin"), "8");
    // Six is the length of "secret", written at address 8 before the restart.
    Type(Find<SpinEdit>(restarted, "readCountSpin"), "6");
    Press(Page<ClockKeyPage>(again), "readProtectedButton");
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    QCOMPARE(Find<QLineEdit>(restarted, "readDataEdit")->text(), QString("secret"));

    // Neither half matches the new password, so the same read must now fail.
    Type(Find<QLineEdit>(restarted, "oldReadPasswordFirst"), "5A3C9E17");
    Type(Find<QLineEdit>(restarted, "oldReadPasswordSecond"), "5A3C9E17");
    // Cleared first, or the "secret" from the good read would still be there and the check for an
    // empty field would say nothing about this one.
    Type(Find<QLineEdit>(restarted, "readDataEdit"), "");
    Press(Page<ClockKeyPage>(again), "readProtectedButton");
    QVERIFY(f->Texts().last().endsWith("返回码：-32"));
    QVERIFY(Find<QLineEdit>(restarted, "readDataEdit")->text().isEmpty());
  }
};

// The widgets need the application object that this macro's main() creates.
QTEST_MAIN(PublisherPagesTest)
#include "publisher_pages_test.moc"
