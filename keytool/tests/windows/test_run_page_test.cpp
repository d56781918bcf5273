// The page "测试运行" on simulated keys: listing the sets of a compiled file, choosing one,
// the inputs, and the run in the user key beside the software evaluation.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "keytool/project_file.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::DropDownList;
using keytool::SpinEdit;
using keytool::TestRunPage;
using keytool::testing::Choose;
using keytool::testing::DropDown;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::Press;
using keytool::testing::Type;

namespace {

constexpr std::uint32_t kCode1 = 0x11223344;
constexpr std::uint32_t kCode2 = 0x55667788;

// "a=a+b,b=b^3,c=7,d=c|a" as the compiler codes it: operation byte (destination, source,
// operation) and operand.
const std::vector<std::uint8_t> kFirstCodes = {0x01, 0x01, 0x58, 0x03, 0x8A, 0x07, 0xE7, 0x00};
// The project stores this text, the compiled file holds kFirstCodes. The expected column needs the
// text and the key column the codes, so a statement changed in only one of them makes the two
// columns differ.
const char kFirstText[] = "a=a+b,b=b^3,c=7,d=c|a";
// "d=200"
const std::vector<std::uint8_t> kSecondCodes = {0xCA, 200};

// Gathers the four registers so that one QCOMPARE checks them together and reports the first index
// that differs.
QStringList Texts(std::initializer_list<QLineEdit*> edits) {
  QStringList texts;
  for (QLineEdit* edit : edits) texts << edit->text();
  return texts;
}

// The sets the page keeps: name, position and length of each.
QStringList Listed(const TestRunPage& page) {
  QStringList listed;
  for (const keytool::TestSet& set : page.ListedSets())
    listed << QString::fromStdString(set.name) << QString::fromStdString(set.position)
           << QString::fromStdString(set.length);
  return listed;
}

}  // namespace

// Each test function finds a new demo.Exp and demo.zpr and creates the window itself, so it can
// add and provision a key beforehand. The way through the page is then to name the compiled file,
// drop the set list down to fill it, choose a set and run it.
class TestRunPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  // Qt Test calls init() by name before each test function. This one hides the base's slot, which
  // is not virtual, so it must call the base itself, and first, because that makes f. When the
  // QVERIFY fails, the test function is skipped.
  void init() {
    SimKeyWindowTest::init();
    const std::string first = keytool::testing::CompiledSet(kFirstCodes, kCode1, kCode2);
    // One statement still takes 16 x ceil(1 / 8) = 16 bytes, as much as the four statements of
    // first. So second starts at byte 16, the position its project row has to name.
    const std::string second = keytool::testing::CompiledSet(kSecondCodes, kCode1, kCode2);
    f->dir.write_file("demo.Exp", first + second);
    QVERIFY(keytool::WriteProjectFile(f->File("demo.zpr"), {{"first", kFirstText, "0", "16", "", "t"},
                                                            {"second", "d=200", "16", "16", "", "t"}}));
  }

  void choosingASetShowsWhereItLies() {
    auto& w = f->Create();
    keytool::TestRunPage& page = *Page<TestRunPage>(w);
    f->open_names << QString::fromStdString(f->File("demo.Exp"));
    Press(Page<TestRunPage>(w), "browseButton");
    QCOMPARE(Find<QLineEdit>(page, "compiledFileEdit")->text(), QString::fromStdString(f->File("demo.Exp")));
    DropDown(Find<DropDownList>(page, "setList"));
    QCOMPARE(Find<DropDownList>(page, "setList")->count(), 2);
    QCOMPARE(Find<DropDownList>(page, "setList")->itemText(1), QString("second"));
    QCOMPARE(Listed(page), QStringList({"first", "0", "16", "second", "16", "16"}));
    QVERIFY(!Find<QPushButton>(page, "runSetButton")->isEnabled());
    Choose(Find<DropDownList>(page, "setList"), 1);
    QCOMPARE(Find<QLineEdit>(page, "setPositionEdit")->text(), QString("16"));
    QCOMPARE(Find<SpinEdit>(page, "setLengthSpin")->Value(), 16);
    QVERIFY(Find<QPushButton>(page, "runSetButton")->isEnabled());
    // The old text is read before Type erases it, so the field ends with the same path plus a
    // space. Even so small an edit must empty the list made for the old path.
    Type(Find<QLineEdit>(page, "compiledFileEdit"), Find<QLineEdit>(page, "compiledFileEdit")->text() + " ");
    QCOMPARE(Find<DropDownList>(page, "setList")->count(), 0);
    QVERIFY(Find<QLineEdit>(page, "setPositionEdit")->text().isEmpty());
  }

  void aFailedListingLeavesNoNameBehind() {
    auto& w = f->Create();
    keytool::TestRunPage& page = *Page<TestRunPage>(w);
    Type(Find<QLineEdit>(page, "compiledFileEdit"), QString::fromStdString(f->File("demo.Exp")));
    DropDown(Find<DropDownList>(page, "setList"));
    QCOMPARE(Find<DropDownList>(page, "setList")->count(), 2);
    // demo.Exp stays, so the second listing fails for the missing project alone. The message
    // spells the name demo.Zpr while init() writes demo.zpr: both spellings have to reach one
    // file.
    std::filesystem::remove(f->File("demo.zpr"));
    DropDown(Find<DropDownList>(page, "setList"));
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("对应的工程文件：" + f->File("demo.Zpr") + " 不存在，不能进行测试！"));
    QCOMPARE(Find<DropDownList>(page, "setList")->count(), 0);
    QVERIFY(Listed(page).isEmpty());
  }

  void everySetRunsInTheKeyToTheEvaluatorsRegisters() {
    sim->add_user_key("user", 1);
    sim->provision("user", kCode1, kCode2);
    auto& w = f->Create();
    keytool::TestRunPage& page = *Page<TestRunPage>(w);
    // A name relative to the current folder is the file there, for the run too.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(f->dir.path());
    Type(Find<QLineEdit>(page, "compiledFileEdit"), "demo.Exp");
    DropDown(Find<DropDownList>(page, "setList"));
    Type(Find<QLineEdit>(page, "inputAEdit"), "300");  // 44
    Type(Find<QLineEdit>(page, "inputBEdit"), "-1");   // 255
    Type(Find<QLineEdit>(page, "inputCEdit"), "3");
    Type(Find<QLineEdit>(page, "inputDEdit"), "0x10");
    Choose(Find<DropDownList>(page, "setList"), 0);
    Press(Page<TestRunPage>(w), "runSetButton");
    // Restored before the first QCOMPARE: a failing one returns from the function at once and
    // would leave later tests in this test's folder.
    std::filesystem::current_path(before);
    // The inputs count as 44 and 255, so a = 44 + 255 = 299, kept as 43; b = 255 ^ 3 = 252; c = 7;
    // d = 7 | 43 = 47, from the new a and c.
    QCOMPARE(Texts({Find<QLineEdit>(page, "keyResultAEdit"), Find<QLineEdit>(page, "keyResultBEdit"),
                    Find<QLineEdit>(page, "keyResultCEdit"), Find<QLineEdit>(page, "keyResultDEdit")}),
             QStringList({"43", "252", "7", "47"}));
    QCOMPARE(Texts({Find<QLineEdit>(page, "expectedAEdit"), Find<QLineEdit>(page, "expectedBEdit"),
                    Find<QLineEdit>(page, "expectedCEdit"), Find<QLineEdit>(page, "expectedDEdit")}),
             QStringList({"43", "252", "7", "47"}));

    // Typing a path empties the set list, so the sets are listed and chosen again; the inputs
    // typed above stay in their fields.
    Type(Find<QLineEdit>(page, "compiledFileEdit"), QString::fromStdString(f->File("demo.Exp")));
    DropDown(Find<DropDownList>(page, "setList"));
    Choose(Find<DropDownList>(page, "setList"), 1);
    Press(Page<TestRunPage>(w), "runSetButton");
    // This set writes d alone, so a, b and c come back as the inputs, reduced to a byte.
    QCOMPARE(Texts({Find<QLineEdit>(page, "keyResultAEdit"), Find<QLineEdit>(page, "keyResultBEdit"),
                    Find<QLineEdit>(page, "keyResultCEdit"), Find<QLineEdit>(page, "keyResultDEdit")}),
             QStringList({"44", "255", "3", "200"}));
    QCOMPARE(Texts({Find<QLineEdit>(page, "expectedAEdit"), Find<QLineEdit>(page, "expectedBEdit"),
                    Find<QLineEdit>(page, "expectedCEdit"), Find<QLineEdit>(page, "expectedDEdit")}),
             QStringList({"44", "255", "3", "200"}));
  }

  void theKeysResultsStayWhenTheProjectIsGone() {
    sim->add_user_key("user", 1);
    sim->provision("user", kCode1, kCode2);
    auto& w = f->Create();
    keytool::TestRunPage& page = *Page<TestRunPage>(w);
    Type(Find<QLineEdit>(page, "compiledFileEdit"), QString::fromStdString(f->File("demo.Exp")));
    DropDown(Find<DropDownList>(page, "setList"));
    Choose(Find<DropDownList>(page, "setList"), 1);
    // Removed only after the choice, so the key can still run the set. The software evaluation
    // lacks the project, hence 200 beside an empty expected field.
    std::filesystem::remove(f->File("demo.zpr"));
    Press(Page<TestRunPage>(w), "runSetButton");
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("对应的工程文件：" + f->File("demo.Zpr") + " 不存在，不能进行测试！"));
    QCOMPARE(Find<QLineEdit>(page, "keyResultDEdit")->text(), QString("200"));
    QVERIFY(Find<QLineEdit>(page, "expectedDEdit")->text().isEmpty());
  }

  void inputsAreCheckedBeforeTheKeyRuns() {
    sim->add_user_key("user", 1);
    auto& w = f->Create();
    keytool::TestRunPage& page = *Page<TestRunPage>(w);
    Type(Find<QLineEdit>(page, "compiledFileEdit"), QString::fromStdString(f->File("demo.Exp")));
    DropDown(Find<DropDownList>(page, "setList"));
    Choose(Find<DropDownList>(page, "setList"), 0);
    // Logging starts after the set is chosen, so the count below holds just what the two presses
    // send: 2 x 6 = 12 requests.
    sim->set_logging("user", true);
    Type(Find<QLineEdit>(page, "inputBEdit"), "");
    Press(Page<TestRunPage>(w), "runSetButton");
    QCOMPARE(f->prompt.shown.back().caption, std::string("提示"));
    QCOMPARE(f->Texts().last(), QString("请给B赋初值！"));
    Type(Find<QLineEdit>(page, "inputBEdit"), "12a");
    Press(Page<TestRunPage>(w), "runSetButton");
    QCOMPARE(f->prompt.shown.back().caption, std::string("输入值错误"));
    QCOMPARE(f->Texts().last(), QString("你给B输入的数值中，第3位不是有效的数值，请修正！"));
    // The memory test of the key and nothing more: no decode key loaded, no block run.
    QCOMPARE(sim->sent_requests("user").size(), std::size_t{2 * (1 + 5)});

    const QList<QLineEdit*> inputs = {Find<QLineEdit>(page, "inputAEdit"), Find<QLineEdit>(page, "inputBEdit"),
                                      Find<QLineEdit>(page, "inputCEdit"), Find<QLineEdit>(page, "inputDEdit")};
    // 300 lies outside 0 to 127, so a field that the button leaves untouched fails the check.
    for (QLineEdit* edit : inputs) Type(edit, "300");
    Press(Page<TestRunPage>(w), "randomInputsButton");
    for (QLineEdit* edit : inputs) {
      const int value = edit->text().toInt();
      QVERIFY(value >= 0 && value <= 127);
    }
    sim->remove("user");
    Press(Page<TestRunPage>(w), "runSetButton");
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }
};

// One TestRunPageTest object serves the whole run, so the fresh state of each function has to come
// from init().
QTEST_MAIN(TestRunPageTest)
#include "test_run_page_test.moc"
