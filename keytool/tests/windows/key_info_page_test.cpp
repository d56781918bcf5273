// The page "写入加密锁" on simulated keys: the key information panel, the refresh and the
// memory group.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "keytool/gbk.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::PromptAnswer;

namespace {

QStringList Panel(const keytool::KeyInfoPage& page) {
  return {page.Label27->text(), page.Label29->text(), page.Label47->text(), page.Label49->text(),
          page.Label6->text(),  page.Label78->text(), page.Label18->text()};
}

}  // namespace

class KeyInfoPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  // What the panel says for each kind of key is the logic's (ReadKeyInfo); here, that the
  // page shows it when it is shown.
  void thePanelShowsTheKeysWhenThePageIsShown() {
    sim->add_user_key("k", 0x5EED, 16, 3);
    auto& w = f->Create();
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    QCOMPARE(Panel(*w.TabSheet2),
             QStringList({"19088743", "17", "24301", "16", "QV-16型", "非时钟锁", "E型"}));
  }

  void aRefreshOnThePageCountsAndShowsTheFirstKey() {
    auto& w = f->Create();
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    QCOMPARE(Panel(*w.TabSheet2), QStringList({"19088743", "17", "", "", "", "", ""}));  // no user key
    sim->add_user_key("a", 1);
    sim->add_user_key("b", 2);
    w.TabSheet6->Label65->setText("stale");
    w.RefreshKeys();
    QCOMPARE(f->Texts().last(),
             QString("计算机发现当前插有2把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！"));
    QCOMPARE(w.TabSheet2->Label47->text(), QString("1"));
    QVERIFY(w.TabSheet6->Label65->text().isEmpty());
    QVERIFY(w.KeyPath().empty());
  }

  void theMemoryGroupWritesAndReadsText() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *w.TabSheet2;
    page.Edit15->setText("你好, keytool");
    f->prompt.answers = {PromptAnswer::Yes};
    w.BitBtn20Click();
    QCOMPARE(f->prompt.shown.at(0).text, std::string("确实要将以下字符串写入到EPROM存储器吗？"));
    QCOMPARE(f->Texts().last(), QString("写数据成功！"));
    const auto memory = sim->state("k").memory;
    QCOMPARE(std::string(memory.begin() + 31, memory.begin() + 45), keytool::Utf8ToGbk("你好, keytool") + '\0');

    page.Edit15->clear();
    page.SpinEdit2->clear();  // an empty start is 31
    w.BitBtn12Click();
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    QCOMPARE(page.Edit15->text(), QString("你好, keyt"));  // 10 bytes
    QCOMPARE(page.SpinEdit2->text(), QString("31"));
  }

  void aTypedStartIsBroughtIntoRangeWhenTheFieldIsLeft() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *w.TabSheet2;
    QVERIFY(keytool::testing::ShowPageActive(w, w.TabSheet2));
    const struct {
      const char* typed;
      const char* left;
    } cases[] = {{"", ""}, {"8", "31"}, {"600", "511"}, {"200", "200"}};  // an empty field stays empty
    for (const auto& c : cases) {
      page.SpinEdit2->setValue(100);
      page.SpinEdit2->setFocus();
      page.SpinEdit2->clear();
      QTest::keyClicks(page.SpinEdit2, c.typed);
      page.BitBtn12->setFocus();  // as a click on "读操作" takes the focus
      QCOMPARE(page.SpinEdit2->text(), QString(c.left));
    }
  }

  void tabGoesFromTheTextToTheWriteButtonBesideIt() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *w.TabSheet2;
    QVERIFY(keytool::testing::ShowPageActive(w, w.TabSheet2));
    page.SpinEdit3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.BitBtn12);
    QTest::keyClick(page.BitBtn12, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.Edit15);
    QTest::keyClick(page.Edit15, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.BitBtn20);
  }

  void theMemoryGroupReportsWhatTheKeyRefuses() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *w.TabSheet2;
    page.SpinEdit2->setValue(500);
    page.SpinEdit3->setValue(20);
    page.Edit15->setText("kept");
    w.BitBtn12Click();
    QCOMPARE(f->Texts().last(), QString("读写储存器时，地址超出有效范围！返回码：-81"));
    QCOMPARE(page.Edit15->text(), QString("kept"));
    page.Edit15->clear();
    f->prompt.answers = {PromptAnswer::Yes};
    w.BitBtn20Click();
    QCOMPARE(f->Texts().last(), QString("输入的参数不能为空或字符串长度为零！返回码：-46"));
    f->prompt.answers = {PromptAnswer::No};
    const auto shown = f->prompt.shown.size();
    page.Edit15->setText("x");
    w.BitBtn20Click();
    QCOMPARE(f->prompt.shown.size(), shown + 1);  // the question only
    QCOMPARE(sim->state("k").memory[500], std::uint8_t{0});

    sim->remove("k");
    w.BitBtn12Click();
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }
};

QTEST_MAIN(KeyInfoPageTest)
#include "key_info_page_test.moc"
