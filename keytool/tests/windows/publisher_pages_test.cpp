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

using keytool::PromptAnswer;

namespace {

constexpr std::uint32_t kCode1 = 0xA1B2C3D4;
constexpr std::uint32_t kCode2 = 0x0F1E2D3C;

const QStringList kSets = {
    "a=5,b=a+3,c=b-1,d=c&6",
    "a=a+b,b=b-c,c=c^d,d=d|a,a=a&c,b=b>1,c=c<1,d=d+200",
    "a=77,b=a,c=b,d=c,c=1,a=b<1,b=a^c,d=d+1,c=d|b",
    "a=250,b=a+10,c=5,d=c-6,a=b^255,b=7+a,c=3&d,d=1|c,a=a>1,b=b<1,c=c-d,d=d&a,a=b|c,b=c^d,c=d+a,d=a-b,a=d",
};

}  // namespace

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

    keytool::ProjectPage& project = *w.TabSheet4;
    project.ComboBox3->setCurrentText("publisher");
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    for (const QString& set : kSets) {
      f->dialogs.push_back(keytool::testing::EditorWithLines("set", set.split(',')));
      w.BitBtn21Click();
    }
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, the right key
    w.BitBtn22Click();
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));

    keytool::TestRunPage& test = *w.TabSheet3;
    w.AppMessageDropFiles({QString::fromStdString(f->File("demo.Exp"))});
    w.ComboBox7DropDown();
    QCOMPARE(test.ComboBox7->count(), static_cast<int>(kSets.size()));
    for (int i = 0; i < test.ComboBox7->count(); ++i) {
      test.ComboBox7->setCurrentIndex(i);
      w.BitBtn11Click();
      w.BitBtn16Click();
      const QStringList key = {test.Edit21->text(), test.Edit24->text(), test.Edit25->text(), test.Edit26->text()};
      const QStringList software = {test.Edit2->text(), test.Edit3->text(), test.Edit4->text(), test.Edit10->text()};
      QVERIFY2(!key.contains(QString()), qPrintable(f->Texts().join('\n')));
      QCOMPARE(key, software);
    }
  }

  void aChangedReadPasswordOutlivesARestart() {
    keytool::testing::AddClockKey(*sim, "clock", 0xC10C);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    page.BitBtn35->click();  // no row yet: the factory passwords
    page.SpinEdit9->setValue(8);
    page.Edit41->setText("secret");
    f->prompt.answers = {PromptAnswer::Yes};
    w.BitBtn40Click();
    page.Edit30->setText("01234567");
    page.Edit31->setText("89ABCDEF");
    f->prompt.answers = {PromptAnswer::Ok};
    w.BitBtn28Click();
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的读密码，并保存到数据库中！"));

    f->main.reset();
    f->data.reset();
    auto& again = f->Create();
    again.PageControl1->setCurrentWidget(again.TabSheet6);
    keytool::ClockKeyPage& restarted = *again.TabSheet6;
    QCOMPARE(restarted.Edit28->text(), QString("01234567"));
    QCOMPARE(restarted.Edit29->text(), QString("89ABCDEF"));
    restarted.SpinEdit7->setValue(8);
    restarted.SpinEdit8->setValue(6);
    again.BitBtn39Click();
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    QCOMPARE(restarted.Edit40->text(), QString("secret"));

    restarted.Edit28->setText("5A3C9E17");
    restarted.Edit29->setText("5A3C9E17");
    restarted.Edit40->clear();
    again.BitBtn39Click();
    QVERIFY(f->Texts().last().endsWith("返回码：-32"));
    QVERIFY(restarted.Edit40->text().isEmpty());
  }
};

QTEST_MAIN(PublisherPagesTest)
#include "publisher_pages_test.moc"
