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

namespace {

constexpr std::uint32_t kCode1 = 0x11223344;
constexpr std::uint32_t kCode2 = 0x55667788;

// "a=a+b,b=b^3,c=7,d=c|a" as the compiler codes it: operation byte (destination, source,
// operation) and operand.
const std::vector<std::uint8_t> kFirstCodes = {0x01, 0x01, 0x58, 0x03, 0x8A, 0x07, 0xE7, 0x00};
const char kFirstText[] = "a=a+b,b=b^3,c=7,d=c|a";
// "d=200"
const std::vector<std::uint8_t> kSecondCodes = {0xCA, 200};

QStringList Texts(std::initializer_list<QLineEdit*> edits) {
  QStringList texts;
  for (QLineEdit* edit : edits) texts << edit->text();
  return texts;
}

}  // namespace

class TestRunPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  void init() {
    SimKeyWindowTest::init();
    const std::string first = keytool::testing::CompiledSet(kFirstCodes, kCode1, kCode2);
    const std::string second = keytool::testing::CompiledSet(kSecondCodes, kCode1, kCode2);
    f->dir.write_file("demo.Exp", first + second);
    QVERIFY(keytool::WriteProjectFile(f->File("demo.zpr"), {{"first", kFirstText, "0", "16", "", "t"},
                                                            {"second", "d=200", "16", "16", "", "t"}}));
  }

  void choosingASetShowsWhereItLies() {
    auto& w = f->Create();
    keytool::TestRunPage& page = *w.TabSheet3;
    f->open_names << QString::fromStdString(f->File("demo.Exp"));
    w.BitBtn15Click();
    QCOMPARE(page.LabeledEdit1->text(), QString::fromStdString(f->File("demo.Exp")));
    w.ComboBox7DropDown();
    QCOMPARE(page.ComboBox7->count(), 2);
    QCOMPARE(page.ComboBox7->itemText(1), QString("second"));
    QCOMPARE(w.FTestSets, QStringList({"first", "0", "16", "second", "16", "16"}));
    QVERIFY(!page.BitBtn16->isEnabled());
    page.ComboBox7->setCurrentIndex(1);
    QCOMPARE(page.Edit22->text(), QString("16"));
    QCOMPARE(page.SpinEdit4->Value(), 16);
    QVERIFY(page.BitBtn16->isEnabled());
    page.LabeledEdit1->setText(page.LabeledEdit1->text() + " ");
    QCOMPARE(page.ComboBox7->count(), 0);
    QVERIFY(page.Edit22->text().isEmpty());
  }

  void aFailedListingLeavesNoNameBehind() {
    auto& w = f->Create();
    keytool::TestRunPage& page = *w.TabSheet3;
    page.LabeledEdit1->setText(QString::fromStdString(f->File("demo.Exp")));
    w.ComboBox7DropDown();
    QCOMPARE(page.ComboBox7->count(), 2);
    std::filesystem::remove(f->File("demo.zpr"));
    w.ComboBox7DropDown();
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("对应的工程文件：" + f->File("demo.Zpr") + " 不存在，不能进行测试！"));
    QCOMPARE(page.ComboBox7->count(), 0);
    QVERIFY(w.FTestSets.isEmpty());
  }

  void everySetRunsInTheKeyToTheEvaluatorsRegisters() {
    sim->add_user_key("user", 1);
    sim->provision("user", kCode1, kCode2);
    auto& w = f->Create();
    keytool::TestRunPage& page = *w.TabSheet3;
    // A name relative to the current folder is the file there, for the run too.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(f->dir.path());
    page.LabeledEdit1->setText("demo.Exp");
    w.ComboBox7DropDown();
    page.Edit6->setText("300");  // 44
    page.Edit9->setText("-1");   // 255
    page.Edit13->setText("3");
    page.Edit18->setText("0x10");
    page.ComboBox7->setCurrentIndex(0);
    w.BitBtn16Click();
    std::filesystem::current_path(before);
    QCOMPARE(Texts({page.Edit21, page.Edit24, page.Edit25, page.Edit26}), QStringList({"43", "252", "7", "47"}));
    QCOMPARE(Texts({page.Edit2, page.Edit3, page.Edit4, page.Edit10}), QStringList({"43", "252", "7", "47"}));

    page.LabeledEdit1->setText(QString::fromStdString(f->File("demo.Exp")));
    w.ComboBox7DropDown();
    page.ComboBox7->setCurrentIndex(1);
    w.BitBtn16Click();
    QCOMPARE(Texts({page.Edit21, page.Edit24, page.Edit25, page.Edit26}), QStringList({"44", "255", "3", "200"}));
    QCOMPARE(Texts({page.Edit2, page.Edit3, page.Edit4, page.Edit10}), QStringList({"44", "255", "3", "200"}));
  }

  void theKeysResultsStayWhenTheProjectIsGone() {
    sim->add_user_key("user", 1);
    sim->provision("user", kCode1, kCode2);
    auto& w = f->Create();
    keytool::TestRunPage& page = *w.TabSheet3;
    page.LabeledEdit1->setText(QString::fromStdString(f->File("demo.Exp")));
    w.ComboBox7DropDown();
    page.ComboBox7->setCurrentIndex(1);
    std::filesystem::remove(f->File("demo.zpr"));
    w.BitBtn16Click();
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("对应的工程文件：" + f->File("demo.Zpr") + " 不存在，不能进行测试！"));
    QCOMPARE(page.Edit26->text(), QString("200"));
    QVERIFY(page.Edit10->text().isEmpty());
  }

  void inputsAreCheckedBeforeTheKeyRuns() {
    sim->add_user_key("user", 1);
    auto& w = f->Create();
    keytool::TestRunPage& page = *w.TabSheet3;
    page.LabeledEdit1->setText(QString::fromStdString(f->File("demo.Exp")));
    w.ComboBox7DropDown();
    page.ComboBox7->setCurrentIndex(0);
    sim->set_logging("user", true);
    page.Edit9->clear();
    w.BitBtn16Click();
    QCOMPARE(f->prompt.shown.back().caption, std::string("提示"));
    QCOMPARE(f->Texts().last(), QString("请给B赋初值！"));
    page.Edit9->setText("12a");
    w.BitBtn16Click();
    QCOMPARE(f->prompt.shown.back().caption, std::string("输入值错误"));
    QCOMPARE(f->Texts().last(), QString("你给B输入的数值中，第3位不是有效的数值，请修正！"));
    // The memory test of the key and nothing more: no decode key loaded, no block run.
    QCOMPARE(sim->sent_requests("user").size(), std::size_t{2 * (1 + 5)});

    w.BitBtn11Click();
    for (QLineEdit* edit : {page.Edit6, page.Edit9, page.Edit13, page.Edit18}) {
      const int value = edit->text().toInt();
      QVERIFY(value >= 0 && value <= 127);
    }
    sim->remove("user");
    w.BitBtn16Click();
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }
};

QTEST_MAIN(TestRunPageTest)
#include "test_run_page_test.moc"
