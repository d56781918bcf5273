// The page "设置时钟锁" on a simulated clock key: the short ID, the stored passwords, the
// password changes and the protected bytes.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "keytool/clock_key_store.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::PromptAnswer;

namespace {

constexpr std::uint32_t kShortId = 0x80000001u;  // beyond the signed range

QStringList Current(const keytool::ClockKeyPage& page) {
  return {page.Edit28->text(), page.Edit29->text(), page.Edit32->text(), page.Edit33->text()};
}

}  // namespace

class ClockKeyPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  void aKeyWithoutARowGetsTheFactoryPasswordsOnlyWhenAsked() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    w.PageControl1->setCurrentWidget(w.TabSheet6);
    keytool::ClockKeyPage& page = *w.TabSheet6;
    QCOMPARE(page.Label65->text(), QString("2147483649"));
    QVERIFY(f->prompt.shown.empty());
    QCOMPARE(Current(page), QStringList({"", "", "", ""}));

    page.BitBtn36->click();
    QCOMPARE(f->prompt.shown.back().caption, std::string("提示"));
    QCOMPARE(f->prompt.shown.back().icon, keytool::PromptIcon::Warning);
    QCOMPARE(f->Texts().last(),
             QString("当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！"));
    QCOMPARE(Current(page), QStringList({"5A3C9E17", "5A3C9E17", "5A3C9E17", "5A3C9E17"}));
  }

  void aChangedReadPasswordIsStoredAndBecomesTheCurrentOne() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    page.BitBtn35->click();
    page.BitBtn37->click();
    const QString new1 = page.Edit30->text();
    const QString new2 = page.Edit31->text();
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(new1).hasMatch());
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(new2).hasMatch());
    f->prompt.answers = {PromptAnswer::Ok};
    w.BitBtn28Click();
    QCOMPARE(f->prompt.shown.at(1).text,
             std::string("要改变存储器的读密码，必需输入存储器原读密码才能操作！\r\r确定要改变存储器的读密码吗？"));
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的读密码，并保存到数据库中！"));
    QCOMPARE(Current(page), QStringList({new1, new2, "5A3C9E17", "5A3C9E17"}));
    const auto row = f->data->ADOTKeyTimer.Find(kShortId);
    QVERIFY(row);
    QCOMPARE(QString::fromStdString(row->read1), new1);
    QCOMPARE(row->write1, std::string("5A3C9E17"));

    // The key now answers to the new password only.
    page.SpinEdit8->setValue(4);
    w.BitBtn39Click();
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    page.Edit28->setText("5A3C9E17");
    page.Edit29->setText("5A3C9E17");
    w.BitBtn39Click();
    QVERIFY(f->Texts().last().endsWith("返回码：-32") || f->Texts().last().endsWith("返回码：-83"));
  }

  void aWrongCurrentPasswordChangesNothing() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    page.Edit32->setText("00000000");
    page.Edit33->setText("00000000");
    page.Edit34->setText("11111111");
    page.Edit35->setText("22222222");
    f->prompt.answers = {PromptAnswer::Ok};
    w.BitBtn29Click();
    QVERIFY(f->Texts().last().contains("返回码：-"));
    QCOMPARE(page.Edit32->text(), QString("00000000"));
    QVERIFY(!f->data->ADOTKeyTimer.Find(kShortId));
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 28, 4), std::string("\x5A\x3C\x9E\x17"));
  }

  void aPasswordThatCouldNotBeStoredIsShownAndKeptCurrent() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    page.BitBtn36->click();
    page.Edit34->setText("0BADC0DE");
    page.Edit35->setText("FEEDBEEF");
    QVERIFY(f->data->ADOConnectSN.Execute("DROP TABLE SetKeyTimer_tb"));
    f->prompt.answers = {PromptAnswer::Ok};
    w.BitBtn29Click();
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的写密码，但未能保存到数据库中！新的写密码为“0BADC0DE-FEEDBEEF”，"
                                        "请务必记下该密码！"));
    QCOMPARE(Current(page), QStringList({"5A3C9E17", "5A3C9E17", "0BADC0DE", "FEEDBEEF"}));
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 28, 8), std::string("\x0B\xAD\xC0\xDE\xFE\xED\xBE\xEF"));
  }

  void withoutAKeyTheShortIdStaysEmpty() {
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    w.PageControl1->setCurrentWidget(w.TabSheet6);
    QVERIFY(f->prompt.shown.empty());
    page.SpeedButton4->click();
    QCOMPARE(f->Texts().last(),
             QString("计算机没有发现QV加密锁，请插入加密锁再进行操作！返回码：KeyResult=-92，KeyVersion=0"));
    QVERIFY(page.Label65->text().isEmpty());
    f->prompt.answers = {PromptAnswer::Ok};
    const auto shown = f->prompt.shown.size();
    w.BitBtn28Click();  // stops after the missing-key message
    QCOMPARE(f->prompt.shown.size(), shown + 1);
    w.BitBtn39Click();
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }

  void protectedBytesAreWrittenAndReadWithThePasswords() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    page.BitBtn35->click();
    page.SpinEdit9->setValue(10);
    page.Edit41->setText("clock data");
    f->prompt.answers = {PromptAnswer::Yes};
    w.BitBtn40Click();
    QCOMPARE(f->Texts().last(), QString("写数据成功！"));
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 10, 10), std::string("clock data"));
    page.SpinEdit7->setValue(8);
    page.SpinEdit8->setValue(20);
    w.BitBtn39Click();
    QCOMPARE(page.Edit40->text(), QString(""));  // bytes 8 and 9 are zero
    page.SpinEdit7->setValue(10);
    page.SpinEdit8->setValue(18);
    w.BitBtn39Click();
    QCOMPARE(page.Edit40->text(), QString("clock data"));
    page.SpinEdit7->setValue(9);
    page.SpinEdit8->setValue(20);
    w.BitBtn39Click();
    QCOMPARE(f->Texts().last(), QString("读写储存器时，地址超出有效范围！返回码：-81"));
  }

  void passwordEditsTakeHexadecimalDigitsAndMoveOnWhenFull() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *w.TabSheet6;
    QVERIFY(keytool::testing::ShowPageActive(w, w.TabSheet6));
    page.Edit30->setFocus();
    QTest::keyClicks(page.Edit30, "12ab-xyz");
    QCOMPARE(page.Edit30->text(), QString("12AB"));
    QTest::keyClicks(page.Edit30, "cdef");
    QCOMPARE(page.Edit30->text(), QString("12ABCDEF"));
    QCOMPARE(QApplication::focusWidget(), page.Edit31);
    QTest::keyClicks(page.Edit31, "00000000");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page.BitBtn28));
    page.Edit32->setFocus();
    QTest::keyClick(page.Edit32, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.Edit33);

    // Halves filled by "随机" move the focus on too, and Enter presses the button it rests on.
    page.BitBtn38->click();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page.BitBtn29));
    f->prompt.answers = {PromptAnswer::Cancel};
    QTest::keyClick(page.BitBtn29, Qt::Key_Return);
    QVERIFY(f->Texts().last().startsWith("要改变存储器的写密码"));
  }
};

QTEST_MAIN(ClockKeyPageTest)
#include "clock_key_page_test.moc"
