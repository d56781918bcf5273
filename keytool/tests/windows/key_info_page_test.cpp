// The page "写入加密锁" on simulated keys: the key information panel, the refresh and the
// memory group.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <string>

#include "keytool/gbk.h"
#include "sim_user_keys.h"
#include "spin_edit.h"
#include "window_fixture.h"

using keytool::ClockKeyPage;
using keytool::KeyInfoPage;
using keytool::SpinEdit;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::ShowPage;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// The texts come in a fixed order that the expected lists below repeat: master ID and version,
// user ID and version, model, clock, memory test. A label added here must be added to each of
// those lists.
QStringList Panel(const keytool::KeyInfoPage& page) {
  return {Find<QLabel>(page, "masterIdLabel")->text(),  Find<QLabel>(page, "masterVersionLabel")->text(),
          Find<QLabel>(page, "userIdLabel")->text(),    Find<QLabel>(page, "userVersionLabel")->text(),
          Find<QLabel>(page, "modelLabel")->text(),     Find<QLabel>(page, "clockLabel")->text(),
          Find<QLabel>(page, "memoryTestLabel")->text()};
}

}  // namespace

// The base class supplies the simulated keys as sim and the window fixture as f. Most tests plug
// their key before f->Create(), so that the window starts with it; the refresh test plugs its keys
// afterwards and has to refresh by hand.
class KeyInfoPageTest : public keytool::testing::SimKeyWindowTest {
  Q_OBJECT
 private slots:
  // What the panel says for each kind of key is the logic's (ReadKeyInfo); here, that the
  // page shows it when it is shown.
  void thePanelShowsTheKeysWhenThePageIsShown() {
    // 0x5EED is 24301 in decimal, the third text of the panel, and the version 16 is the fourth.
    sim->add_user_key("k", 0x5EED, 16, 3);
    auto& w = f->Create();
    ShowPage<KeyInfoPage>(w);
    QCOMPARE(Panel(*Page<KeyInfoPage>(w)),
             QStringList({"19088743", "17", "24301", "16", "QV-16型", "非时钟锁", "E型"}));
  }

  void aRefreshOnThePageCountsAndShowsTheFirstKey() {
    auto& w = f->Create();
    keytool::ClockKeyPage* clock_page = Page<ClockKeyPage>(w);  // visited once, so built
    ShowPage<KeyInfoPage>(w);
    QCOMPARE(Panel(*Page<KeyInfoPage>(w)), QStringList({"19088743", "17", "", "", "", "", ""}));  // no user key
    // The keys arrive after the window was built, so nothing but the refresh below can put them on
    // the page. With two of them the panel shows the first, ID 1, while the window keeps no key
    // path.
    sim->add_user_key("a", 1);
    sim->add_user_key("b", 2);
    // The planted text shows that the refresh clears a page that is not the current one; a label
    // that was empty from the start would prove nothing.
    Find<QLabel>(clock_page, "shortIdLabel")->setText("stale");
    w.RefreshKeys();
    QCOMPARE(f->Texts().last(),
             QString("计算机发现当前插有2把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！"));
    QCOMPARE(Find<QLabel>(Page<KeyInfoPage>(w), "userIdLabel")->text(), QString("1"));
    QVERIFY(Find<QLabel>(clock_page, "shortIdLabel")->text().isEmpty());
    QVERIFY(w.KeyPath().empty());
  }

  void theMemoryGroupWritesAndReadsText() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    Type(Find<QLineEdit>(page, "memoryTextEdit"), "你好, keytool");
    f->prompt.answers = {PromptAnswer::Yes};
    Press(Page<KeyInfoPage>(w), "writeMemoryButton");
    QCOMPARE(f->prompt.shown.at(0).text, std::string("确实要将以下字符串写入到EPROM存储器吗？"));
    QCOMPARE(f->Texts().last(), QString("写数据成功！"));
    // The text is 13 bytes in GBK: four for 你好, two for the comma and blank, seven for keytool.
    // With the closing NUL that makes 14, at addresses 31 to 44.
    const auto memory = sim->state("k").memory;
    QCOMPARE(std::string(memory.begin() + 31, memory.begin() + 45), keytool::Utf8ToGbk("你好, keytool") + '\0');

    // The field is emptied first, so that the text found after the read can come from nowhere but
    // the key.
    Type(Find<QLineEdit>(page, "memoryTextEdit"), "");
    Type(Find<SpinEdit>(page, "startAddressSpin"), "");  // an empty start is 31
    Press(Page<KeyInfoPage>(w), "readMemoryButton");
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    QCOMPARE(Find<QLineEdit>(page, "memoryTextEdit")->text(), QString("你好, keyt"));  // 10 bytes
    QCOMPARE(Find<SpinEdit>(page, "startAddressSpin")->text(), QString("31"));
  }

  void aReadThatEndsInsideACharacterShowsItsLeadByte() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    Find<QLineEdit>(page, "memoryTextEdit")->setText("你好");
    f->prompt.answers = {PromptAnswer::Yes};
    keytool::testing::Press(page, "writeMemoryButton");
    // 你好 is C4 E3 BA C3 in GBK. Three bytes give 你 whole and BA without its trail byte, which
    // shows as U+FFFD.
    Find<SpinEdit>(page, "byteCountSpin")->setValue(3);  // up to the lead byte of 好
    keytool::testing::Press(page, "readMemoryButton");
    QCOMPARE(f->Texts().last(), QString("读数据成功！"));
    QCOMPARE(Find<QLineEdit>(page, "memoryTextEdit")->text(), QString("你\uFFFD"));
  }

  // A text read and written back unchanged leaves the memory as it was, also where bytes
  // show as U+FFFD: a character cut by the count, here the lead byte of 好.
  void aTextReadAndWrittenBackUnchangedLeavesEveryByte() {
    // The first literal is split after \x80 because the C that follows is a hexadecimal digit and
    // would be taken into the escape. Its nine bytes are A, B, FF, FF, 80, C, C4 E3 and BA, so the
    // last byte, C3, lies beyond the count.
    const struct {
      std::string bytes;  // from address 31
      int count;
      QString shown;
    } cases[] = {{"AB\xFF\xFF\x80" "C\xC4\xE3\xBA\xC3", 9, "AB\uF8F5\uF8F5€C你\uFFFD"},
                 {"\xC4\xE3\xBA\xC3", 3, "你\uFFFD"}};
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    for (const auto& c : cases) {
      sim->update("k", [&](keysim::KeyState& key) {
        std::copy(c.bytes.begin(), c.bytes.end(), key.memory.begin() + 31);
      });
      // The whole memory is compared, not just the bytes read. In the first case address 40, right
      // after the nine bytes, holds C3; a closing NUL, as it follows a newly typed text, would
      // overwrite it and be caught here.
      const auto before = sim->state("k").memory;
      Find<SpinEdit>(page, "byteCountSpin")->setValue(c.count);
      Press(page, "readMemoryButton");
      QCOMPARE(Find<QLineEdit>(page, "memoryTextEdit")->text(), c.shown);
      // Each write asks its question again, so the answer is supplied anew in each round.
      f->prompt.answers = {PromptAnswer::Yes};
      Press(page, "writeMemoryButton");
      QCOMPARE(f->Texts().last(), QString("写数据成功！"));
      const auto after = sim->state("k").memory;
      QCOMPARE(std::string(after.begin(), after.end()), std::string(before.begin(), before.end()));
    }
  }

  void aTypedStartIsBroughtIntoRangeWhenTheFieldIsLeft() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    // Leaving a field is a change of focus, and widgets get the focus only in an active window.
    QVERIFY(keytool::testing::ShowPageActive(w, Page<KeyInfoPage>(w)));
    // The ends of the range are 31 and 511: 8 is raised to 31, 600 is lowered to 511, and 200
    // stays as typed.
    const struct {
      const char* typed;
      const char* left;
    } cases[] = {{"", ""}, {"8", "31"}, {"600", "511"}, {"200", "200"}};  // an empty field stays empty
    for (const auto& c : cases) {
      // Each round starts from a valid 100, so a field that fell back to its former value would
      // differ from what each case expects.
      Type(Find<SpinEdit>(page, "startAddressSpin"), "100");
      Find<SpinEdit>(page, "startAddressSpin")->setFocus();
      Find<SpinEdit>(page, "startAddressSpin")->clear();
      QTest::keyClicks(Find<SpinEdit>(page, "startAddressSpin"), c.typed);
      Find<QPushButton>(page, "readMemoryButton")->setFocus();  // as a click on "读操作" takes the focus
      QCOMPARE(Find<SpinEdit>(page, "startAddressSpin")->text(), QString(c.left));
    }
  }

  // The order checked is byte count, read button, text, write button. Each Tab is sent to the
  // widget that should hold the focus by then, so the first step out of order fails its own
  // comparison.
  void tabGoesFromTheTextToTheWriteButtonBesideIt() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    QVERIFY(keytool::testing::ShowPageActive(w, Page<KeyInfoPage>(w)));
    Find<SpinEdit>(page, "byteCountSpin")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(page, "readMemoryButton"));
    QTest::keyClick(Find<QPushButton>(page, "readMemoryButton"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(page, "memoryTextEdit"));
    QTest::keyClick(Find<QLineEdit>(page, "memoryTextEdit"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(page, "writeMemoryButton"));
  }

  void theMemoryGroupReportsWhatTheKeyRefuses() {
    sim->add_user_key("k", 1);
    auto& w = f->Create();
    keytool::KeyInfoPage& page = *Page<KeyInfoPage>(w);
    // 20 bytes from 500 would run to 519, past the last address 511, so the key refuses the read
    // with -81 and the text field must keep what it held.
    Type(Find<SpinEdit>(page, "startAddressSpin"), "500");
    Type(Find<SpinEdit>(page, "byteCountSpin"), "20");
    Type(Find<QLineEdit>(page, "memoryTextEdit"), "kept");
    Press(Page<KeyInfoPage>(w), "readMemoryButton");
    QCOMPARE(f->Texts().last(), QString("读写储存器时，地址超出有效范围！返回码：-81"));
    QCOMPARE(Find<QLineEdit>(page, "memoryTextEdit")->text(), QString("kept"));
    Type(Find<QLineEdit>(page, "memoryTextEdit"), "");
    f->prompt.answers = {PromptAnswer::Yes};
    Press(Page<KeyInfoPage>(w), "writeMemoryButton");
    QCOMPARE(f->Texts().last(), QString("输入的参数不能为空或字符串长度为零！返回码：-46"));
    f->prompt.answers = {PromptAnswer::No};
    // The count is taken just before the press, so that one more prompt means the question alone,
    // with no success or error message after the answer No.
    const auto shown = f->prompt.shown.size();
    Type(Find<QLineEdit>(page, "memoryTextEdit"), "x");
    Press(Page<KeyInfoPage>(w), "writeMemoryButton");
    QCOMPARE(f->prompt.shown.size(), shown + 1);  // the question only
    // The start field still says 500, so this is the byte that the x would have changed.
    QCOMPARE(sim->state("k").memory[500], std::uint8_t{0});

    // The key goes without a call of RefreshKeys, so the read itself has to notice that it is
    // missing.
    sim->remove("k");
    Press(Page<KeyInfoPage>(w), "readMemoryButton");
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"));
  }
};

QTEST_MAIN(KeyInfoPageTest)
#include "key_info_page_test.moc"
