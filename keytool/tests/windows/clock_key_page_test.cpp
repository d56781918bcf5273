// The page "设置时钟锁" on a simulated clock key: the short ID, the stored passwords, the
// password changes and the protected bytes.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <string>

#include "keytool/clock_key_store.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::ClockKeyPage;
using keytool::SpinEdit;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::ShowPage;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// Reads 2147483649 as an unsigned number; a signed 32-bit conversion on the way to the label or
// the database would turn it negative.
constexpr std::uint32_t kShortId = 0x80000001u;  // beyond the signed range

// The current passwords in the order read first, read second, write first, write second, which the
// expected lists below follow.
QStringList Current(const keytool::ClockKeyPage& page) {
  return {Find<QLineEdit>(page, "oldReadPasswordFirst")->text(), Find<QLineEdit>(page, "oldReadPasswordSecond")->text(),
          Find<QLineEdit>(page, "oldWritePasswordFirst")->text(),
          Find<QLineEdit>(page, "oldWritePasswordSecond")->text()};
}

}  // namespace

// The slots drive the page through its named widgets and then look at three places: the messages
// recorded by f->prompt, the row in f->data->clock_keys and the bytes inside the simulated key. A
// password change has to agree in all three, since the key and the database are updated
// separately.
class ClockKeyPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  void aKeyWithoutARowGetsTheFactoryPasswordsOnlyWhenAsked() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    ShowPage<ClockKeyPage>(w);
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    QCOMPARE(Find<QLabel>(page, "shortIdLabel")->text(), QString("2147483649"));
    // Showing the page reads the short ID but must neither open a box nor fill in passwords.
    QVERIFY(f->prompt.shown.empty());
    QCOMPARE(Current(page), QStringList({"", "", "", ""}));

    Press(page, "loadWritePasswordButton");
    QCOMPARE(f->prompt.shown.back().caption, std::string("提示"));
    QCOMPARE(f->prompt.shown.back().icon, keytool::PromptIcon::Warning);
    QCOMPARE(f->Texts().last(),
             QString("当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！"));
    // Loading from the write side fills the read halves too, as the factory password serves for
    // both.
    QCOMPARE(Current(page), QStringList({"5A3C9E17", "5A3C9E17", "5A3C9E17", "5A3C9E17"}));
  }

  void aChangedReadPasswordIsStoredAndBecomesTheCurrentOne() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Press(page, "loadReadPasswordButton");
    Press(page, "randomReadPasswordButton");
    const QString new1 = Find<QLineEdit>(page, "newReadPasswordFirst")->text();
    const QString new2 = Find<QLineEdit>(page, "newReadPasswordSecond")->text();
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(new1).hasMatch());
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(new2).hasMatch());
    // Queued only now, because the load button's message would otherwise use it up. That message
    // took its default answer from the empty script.
    f->prompt.answers = {PromptAnswer::Ok};
    Press(Page<ClockKeyPage>(w), "setReadPasswordButton");
    // Index 0 is the factory password message from the load button, so the confirmation is index
    // 1.
    QCOMPARE(f->prompt.shown.at(1).text,
             std::string("要改变存储器的读密码，必需输入存储器原读密码才能操作！\r\r确定要改变存储器的读密码吗？"));
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的读密码，并保存到数据库中！"));
    QCOMPARE(Current(page), QStringList({new1, new2, "5A3C9E17", "5A3C9E17"}));
    const auto row = f->data->clock_keys.Find(kShortId);
    QVERIFY(row);
    QCOMPARE(QString::fromStdString(row->read1), new1);
    // The row is stored whole: changing the read password also saves the current write password,
    // here still the factory one.
    QCOMPARE(row->write1, std::string("5A3C9E17"));

    // The key now answers to the new password only.
    Type(Find<SpinEdit>(page, "readCountSpin"), "4");
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    Type(Find<QLineEdit>(page, "oldReadPasswordFirst"), "5A3C9E17");
    Type(Find<QLineEdit>(page, "oldReadPasswordSecond"), "5A3C9E17");
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    // Either code counts as a refusal; the test only needs the old password to stop working.
    QVERIFY(f->Texts().last().endsWith("返回码：-32") || f->Texts().last().endsWith("返回码：-83"));
  }

  void aWrongCurrentPasswordChangesNothing() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Type(Find<QLineEdit>(page, "oldWritePasswordFirst"), "00000000");
    Type(Find<QLineEdit>(page, "oldWritePasswordSecond"), "00000000");
    Type(Find<QLineEdit>(page, "newWritePasswordFirst"), "11111111");
    Type(Find<QLineEdit>(page, "newWritePasswordSecond"), "22222222");
    f->prompt.answers = {PromptAnswer::Ok};
    Press(Page<ClockKeyPage>(w), "setWritePasswordButton");
    QVERIFY(f->Texts().last().contains("返回码：-"));
    QCOMPARE(Find<QLineEdit>(page, "oldWritePasswordFirst")->text(), QString("00000000"));
    // A change the key refuses must not reach the database, or a later load would offer a password
    // that does not work.
    QVERIFY(!f->data->clock_keys.Find(kShortId));
    // The first half of the write password lies at bytes 28 to 31, high byte first, and still has
    // its factory value.
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 28, 4), std::string("\x5A\x3C\x9E\x17"));
  }

  void aPasswordThatCouldNotBeStoredIsShownAndKeptCurrent() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Press(page, "loadWritePasswordButton");
    Type(Find<QLineEdit>(page, "newWritePasswordFirst"), "0BADC0DE");
    Type(Find<QLineEdit>(page, "newWritePasswordSecond"), "FEEDBEEF");
    // Dropped after the load, so the key accepts the change and only the saving fails. The message
    // is then the user's one record of the new password, which is why it spells it out.
    QVERIFY(f->data->clock_key_db.Execute("DROP TABLE SetKeyTimer_tb"));
    f->prompt.answers = {PromptAnswer::Ok};
    Press(Page<ClockKeyPage>(w), "setWritePasswordButton");
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
    QCOMPARE(f->Texts().last(), QString("已成功修改存储器的写密码，但未能保存到数据库中！新的写密码为“0BADC0DE-FEEDBEEF”，"
                                        "请务必记下该密码！"));
    QCOMPARE(Current(page), QStringList({"5A3C9E17", "5A3C9E17", "0BADC0DE", "FEEDBEEF"}));
    // Both halves lie one after the other from byte 28, so the key really has the new password
    // despite the failed save.
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 28, 8), std::string("\x0B\xAD\xC0\xDE\xFE\xED\xBE\xEF"));
  }

  void withoutAKeyTheShortIdStaysEmpty() {
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    ShowPage<ClockKeyPage>(w);
    QVERIFY(f->prompt.shown.empty());
    Press(page, "shortIdButton");
    QCOMPARE(f->Texts().last(),
             QString("计算机没有发现QV加密锁，请插入加密锁再进行操作！返回码：KeyResult=-92，KeyVersion=0"));
    QVERIFY(Find<QLabel>(page, "shortIdLabel")->text().isEmpty());
    f->prompt.answers = {PromptAnswer::Ok};
    // Taken before the press, so that exactly one more box proves that the confirmation was not
    // reached.
    const auto shown = f->prompt.shown.size();
    Press(Page<ClockKeyPage>(w), "setReadPasswordButton");  // stops after the missing-key message
    QCOMPARE(f->prompt.shown.size(), shown + 1);
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }

  void protectedBytesAreWrittenAndReadWithThePasswords() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Press(page, "loadReadPasswordButton");
    // Ten characters from address 10 fill bytes 10 to 19, well below the passwords that start at
    // 28.
    Type(Find<SpinEdit>(page, "writeAddressSpin"), "10");
    Type(Find<QLineEdit>(page, "writeDataEdit"), "clock data");
    f->prompt.answers = {PromptAnswer::Yes};
    Press(Page<ClockKeyPage>(w), "writeProtectedButton");
    QCOMPARE(f->Texts().last(), QString("写数据成功！"));
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 10, 10), std::string("clock data"));
    Type(Find<SpinEdit>(page, "readAddressSpin"), "8");
    Type(Find<SpinEdit>(page, "readCountSpin"), "20");
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    // The text ends at the first zero byte, so a read that starts on one shows nothing, although
    // "clock data" lies within the range.
    QCOMPARE(Find<QLineEdit>(page, "readDataEdit")->text(), QString(""));  // bytes 8 and 9 are zero
    Type(Find<SpinEdit>(page, "readAddressSpin"), "10");
    // 10 + 18 = 28 is the highest end allowed. The zero bytes after the text are not shown.
    Type(Find<SpinEdit>(page, "readCountSpin"), "18");
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    QCOMPARE(Find<QLineEdit>(page, "readDataEdit")->text(), QString("clock data"));
    Type(Find<SpinEdit>(page, "readAddressSpin"), "9");
    // 9 + 20 = 29 goes one byte past that limit and is refused, whereas 8 + 20 = 28 was accepted
    // above.
    Type(Find<SpinEdit>(page, "readCountSpin"), "20");
    Press(Page<ClockKeyPage>(w), "readProtectedButton");
    QCOMPARE(f->Texts().last(), QString("读写储存器时，地址超出有效范围！返回码：-81"));
  }

  // The text read, pasted into the write field and written back where it was read, leaves
  // the bytes as they were, also the lead byte of 好 that the count cut off.
  void aTextReadAndWrittenBackUnchangedLeavesEveryByte() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    // One byte sequence for each case: FF has no character of its own, 80 is the euro sign, C4 E3
    // is 你 and BA C3 is 好.
    const std::string bytes = "\xFF\x80\xC4\xE3\xBA\xC3";
    // Put straight into the key's state, so the page's own encoding has no part in the starting
    // bytes.
    sim->update("clock", [&](keysim::KeyState& key) {
      std::copy(bytes.begin(), bytes.end(), key.protected_area.begin() + 10);
    });
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    Press(page, "loadReadPasswordButton");
    Type(Find<SpinEdit>(page, "readAddressSpin"), "10");
    // Five bytes end after BA, leaving its second byte C3 outside the range.
    Type(Find<SpinEdit>(page, "readCountSpin"), "5");
    Press(page, "readProtectedButton");
    // FF appears as the private-use character U+F8F5 and the lone BA as U+FFFD; writing back has
    // to restore both bytes.
    QCOMPARE(Find<QLineEdit>(page, "readDataEdit")->text(), QString("\uF8F5€你\uFFFD"));
    keytool::testing::Paste(Find<QLineEdit>(page, "writeDataEdit"), Find<QLineEdit>(page, "readDataEdit")->text());
    Type(Find<SpinEdit>(page, "writeAddressSpin"), "10");
    f->prompt.answers = {PromptAnswer::Yes};
    Press(page, "writeProtectedButton");
    QCOMPARE(f->Texts().last(), QString("写数据成功！"));
    // Compares six bytes, one more than was read, so that a write running past the fifth would
    // show up in C3.
    QCOMPARE(keytool::testing::ProtectedBytes(*sim, "clock", 10, 6), bytes);
  }

  void passwordEditsTakeHexadecimalDigitsAndMoveOnWhenFull() {
    keytool::testing::AddClockKey(*sim, "clock", kShortId);
    auto& w = f->Create();
    keytool::ClockKeyPage& page = *Page<ClockKeyPage>(w);
    // Keyboard focus is only reported for an active window, so the focus checks below depend on
    // this.
    QVERIFY(keytool::testing::ShowPageActive(w, Page<ClockKeyPage>(w)));
    Find<QLineEdit>(page, "newReadPasswordFirst")->setFocus();
    QTest::keyClicks(Find<QLineEdit>(page, "newReadPasswordFirst"), "12ab-xyz");
    // The hyphen and x, y, z are dropped and the letters become capitals. That leaves four digits,
    // so the focus has not moved yet.
    QCOMPARE(Find<QLineEdit>(page, "newReadPasswordFirst")->text(), QString("12AB"));
    QTest::keyClicks(Find<QLineEdit>(page, "newReadPasswordFirst"), "cdef");
    QCOMPARE(Find<QLineEdit>(page, "newReadPasswordFirst")->text(), QString("12ABCDEF"));
    // The eighth digit completes the half and moves the focus on.
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(page, "newReadPasswordSecond"));
    QTest::keyClicks(Find<QLineEdit>(page, "newReadPasswordSecond"), "00000000");
    // With the second half full, the focus goes to the button that applies this password.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Find<QPushButton>(page, "setReadPasswordButton")));
    Find<QLineEdit>(page, "oldWritePasswordFirst")->setFocus();
    QTest::keyClick(Find<QLineEdit>(page, "oldWritePasswordFirst"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(page, "oldWritePasswordSecond"));

    // Halves filled by "随机" move the focus on too, and Enter presses the button it rests on.
    Press(page, "randomWritePasswordButton");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Find<QPushButton>(page, "setWritePasswordButton")));
    // Cancelling makes the confirmation the last message, which shows both that Enter pressed the
    // button and that nothing followed.
    f->prompt.answers = {PromptAnswer::Cancel};
    QTest::keyClick(Find<QPushButton>(page, "setWritePasswordButton"), Qt::Key_Return);
    QVERIFY(f->Texts().last().startsWith("要改变存储器的写密码"));
  }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ClockKeyPageTest)
#include "clock_key_page_test.moc"
