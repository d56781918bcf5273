// The frame of the main window: start-up, configuration texts, help, dropped files, the
// device-change refresh, the splitter and the close query.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "device_watcher.h"
#include "keytool/gbk.h"
#include "keytool/key_database.h"
#include "keytool/qorv_key_access.h"
#include "set_editor_dialog.h"
#include "testsupport/sim_keys.h"
#include "window_fixture.h"

using keytool::CodeGeneratorPage;
using keytool::ProjectPage;
using keytool::TestRunPage;
using keytool::UsagePage;
using keytool::testing::Drop;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::ClickTab;
using keytool::testing::ShowPage;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// Marks the project modified: a new project with one set.
void ModifiedProject(keytool::testing::WindowFixture& f, keytool::MainWindow& w) {
  // Each dialog that a button opens is answered from a queue in the fixture, so the file name and
  // the editor's lines are queued before the press that needs them. The name is given as demo, and
  // the project's file becomes demo.zpr.
  f.save_names << QString::fromStdString(f.File("demo"));
  Press(Page<ProjectPage>(w), "newProjectButton");
  f.dialogs.push_back(keytool::testing::EditorWithLines("one", {"a=b"}));
  Press(Page<ProjectPage>(w), "addSetButton");
}

}  // namespace

// Each test gets a fixture of its own, so files, queued answers and recorded prompts do not pass
// from one to the next. The window is made inside the test, after the files and switches it should
// start with are in place. Tests that need no window use the parts below it directly.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs init before each test and cleanup after it, also when the test has failed, so a
  // failed comparison leaves nothing behind for the next test.
  void init() { f = std::make_unique<keytool::testing::WindowFixture>(); }
  void cleanup() { f.reset(); }

  void pagesInTheirOrderWithTheirCaptions() {
    auto& w = f->Create();
    const QStringList captions = {"加密代码生成器", "自定义加密表达式", "写入加密锁",
                                  "设置时钟锁",     "测试运行",         "使用说明"};
    QCOMPARE(Tabs(w)->count(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(Tabs(w)->tabText(i), captions[i]);
    QCOMPARE(w.windowTitle(), QString("加密锁应用工具"));
    // The four lines are an empty one, the welcome text, another empty one and the help hint, as
    // the next test spells out.
    QCOMPARE(Find<QPlainTextEdit>(Page<CodeGeneratorPage>(w), "samplePane")->toPlainText().split('\n').size(), 4);
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "projectFileEdit")->text(),
             QString("请新建或打开一工程文件，再进行操作!"));
  }

  void configurationTextsAndLanguageList() {
    // The configuration files are in GBK with CRLF line ends and are written before the window is
    // created, which takes its texts from them.
    f->dir.write_file("ToolConfig.ini",
                      keytool::Utf8ToGbk("[Caption]\r\nMainFormCaption=我的加密工具\r\n"
                                         "[FaceText]\r\nWelcomeText=欢迎\r\nHelpFunHintText=按F1\r\n"));
    f->dir.write_file("LanguageSel.ini", keytool::Utf8ToGbk("<未选择开发语言>\r\nDelphi\r\nC++\r\n"));
    auto& w = f->Create();
    QCOMPARE(w.windowTitle(), QString("我的加密工具"));
    // The configured caption changes the window title but not the application's name.
    QCOMPARE(QCoreApplication::applicationName(), QString("加密锁工具"));
    // The configured texts are placed in the pane with fixed indents, 28 blanks before the welcome
    // text and 21 before the hint.
    QCOMPARE(Find<QPlainTextEdit>(Page<CodeGeneratorPage>(w), "samplePane")->toPlainText(),
             QString("\n") + QString(28, ' ') + "欢迎\n\n" + QString(21, ' ') + "按F1");
    // The file's first line, the "not selected" entry, counts as an item like the languages, so
    // three lines give three items and the list starts on that entry.
    QCOMPARE(Find<QComboBox>(Page<CodeGeneratorPage>(w), "languageList")->count(), 3);
    QCOMPARE(Find<QComboBox>(Page<CodeGeneratorPage>(w), "languageList")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(Page<CodeGeneratorPage>(w), "languageList")->itemText(1), QString("Delphi"));
  }

  void controlsThatCannotBeCreatedEndTheProgram() {
    // The switch is set before Create, because the window tries to create the compiler control
    // while it starts.
    f->controls.can_create_compiler = false;
    auto& w = f->Create(false);
    QVERIFY(!w.CompilerControlObject());
    // Only the beginning of the message is compared; the hint that follows is left open.
    QVERIFY(f->Texts().last().startsWith("主锁控件Belmar_2.dll未注册，请安装主锁驱动程序！\r\r提示："));
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
  }

  void startUpEndsWithoutADatabase() {
    // KeytoolData is opened here without a window. With the database file gone and the callback
    // answering false, Open must record -203, leave the custom keys closed and show an error.
    std::filesystem::remove(f->File(keytool::kKeyTimerDbName));
    keytool::KeytoolData data(f->prompt);
    data.Open([](const std::string&) { return false; });
    QCOMPARE(data.startup_error, -203);
    QVERIFY(!data.custom_keys.IsOpen());
    QCOMPARE(f->prompt.shown.back().caption, std::string("错误"));
  }

  void helpOpensTheFocusedControlsTopic() {
    auto& w = f->Create();
    ShowPage<ProjectPage>(w);
    // The topic comes from the focused control, so the window is made active and the events are
    // processed before the action runs; otherwise the focus might not have arrived yet.
    w.activateWindow();
    Find<QComboBox>(Page<ProjectPage>(w), "keyList")->setFocus();
    QCoreApplication::processEvents();
    Find<QAction>(w, "helpAction")->trigger();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/密匙管理.htm"));
    // This list is on the same page as the key list above but has another topic, which shows that
    // the control decides and not the page.
    Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->setFocus();
    QCoreApplication::processEvents();
    Find<QAction>(w, "helpAction")->trigger();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/自定义运算表达式.htm"));
    ShowPage<UsagePage>(w);
    Find<QPlainTextEdit>(Page<UsagePage>(w), "usageText")->setFocus();
    QCoreApplication::processEvents();
    // The fixture now refuses to open help. The page asked for is recorded all the same, and the
    // error message must name that file.
    f->help_opens = false;
    Find<QAction>(w, "helpAction")->trigger();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/index.htm"));
    QCOMPARE(f->Texts().last(), QString::fromStdString("无法显示帮助文件“" + f->dir.path() + "/VandHelp/index.htm”！"));
    QCOMPARE(f->prompt.shown.back().icon, keytool::PromptIcon::Error);
  }

  void theHelpOfEveryPageNamesItsFieldsAndButtons() {
    auto& w = f->Create();
    // Missing captions are collected rather than failing one by one, so a single run names them
    // all. A help file that cannot be opened ends the test at once.
    QStringList missing;
    for (int tab = 0; tab < Tabs(w)->count(); ++tab) ClickTab(w, tab);  // each page is built when first shown
    for (QWidget* widget : Tabs(w)->findChildren<QWidget*>()) {
      const QString topic = widget->property("helpKeyword").toString();
      QString caption;
      // Buttons are taken with whatever text they have, labels only when they end in a full-width
      // colon, which marks a field's caption; other labels show values that the help need not
      // mention.
      if (auto* button = qobject_cast<QAbstractButton*>(widget))
        caption = button->text();
      else if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().endsWith(QStringLiteral("：")))
        caption = label->text();
      // This strips the access key and the closing colon, so that 名称(&N)： would be looked up as
      // 名称.
      caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|：$")));
      if (topic.isEmpty() || caption.isEmpty()) continue;
      QFile help(QStringLiteral(KEYTOOL_HELP_DIR "/") + topic);
      QVERIFY2(help.open(QIODevice::ReadOnly), qPrintable(topic));
      if (!QString::fromUtf8(help.readAll()).contains(caption)) missing << topic + QStringLiteral(": ") + caption;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
  }

  void droppedCompiledFilesGoToTheTestPage() {
    auto& w = f->Create();
    Type(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit"), "kept");
    // Neither file is a compiled one, so the text stays; it is selected as a whole afterwards.
    Drop(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit"), {"/x/a.txt", "/x/b.zpr"});
    QCOMPARE(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit")->text(), QString("kept"));
    QCOMPARE(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit")->selectedText(), QString("kept"));
    // Of several files the last compiled one is taken: c.exp ends up in the field, not b.EXP, and
    // the text file between them is passed over.
    Drop(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit"), {"/x/b.EXP", "/x/readme.txt", "/x/c.exp"});
    QCOMPARE(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit")->text(), QString("/x/c.exp"));
  }

  void deviceChangesAreQueuedAndCoalesced() {
    auto& w = f->Create(false);
    w.DeviceChanged();  // before the window was shown: nothing
    QCoreApplication::processEvents();
    QCOMPARE(w.DeviceRefreshCount(), 0);
    w.show();
    QVERIFY(w.DeviceNotifyEnabled());
    // Creating and showing the window may already have asked for keys, so the counter starts again
    // here.
    f->keys.calls = 0;
    w.DeviceChanged();
    w.DeviceChanged();
    w.DeviceChanged();
    QCOMPARE(w.DeviceRefreshCount(), 0);  // queued, not run inside the event
    QCoreApplication::processEvents();
    QCOMPARE(w.DeviceRefreshCount(), 1);
    QCOMPARE(f->keys.calls, 1);
  }

  void aDeviceChangeDuringARefreshGivesOneMoreAfterIt() {
    f->keys.attached = 2;
    auto& w = f->Create();
    QCOMPARE(f->Texts().last(),
             QString("计算机发现当前插有2把用户锁，请确保计算机只插有单只用户锁，以防对加密锁进行误操作！"));
    // The refresh's warning box runs its own event loop: device events come in meanwhile.
    bool inside_refresh = false;
    // The handler stands in for the box's event loop: it reports two device changes and processes
    // events while the first refresh is still waiting for its warning to be closed.
    f->prompt.on_show = [&](const keytool::Prompt&) {
      // Without this guard the second refresh's own warning would report changes again, each
      // refresh would lead to another, and the counts below would not settle at two.
      if (inside_refresh) return;
      inside_refresh = w.InDeviceRefresh();
      w.DeviceChanged();
      w.DeviceChanged();
      QCoreApplication::processEvents();
    };
    f->prompt.shown.clear();
    f->keys.calls = 0;
    w.DeviceChanged();
    QCoreApplication::processEvents();
    // The second pass gives the refresh that was asked for during the first one its turn.
    QCoreApplication::processEvents();
    QVERIFY(inside_refresh);
    // The two changes reported inside the first refresh merge into one more. Each refresh makes
    // three calls with two keys attached, hence six, and shows one warning, hence two.
    QCOMPARE(w.DeviceRefreshCount(), 2);
    QCOMPARE(f->keys.calls, 6);
    QCOMPARE(f->prompt.shown.size(), std::size_t{2});
  }

  void refreshCountsSimulatedKeysThroughTheKeyLibrary() {
    testsupport::SimKeys sim;
    sim.add_user_key("one", 0x1111);
    sim.add_user_key("two", 0x2222);
    keytool::QorvKeyAccess keys;
    // The old path is there to be cleared: with two keys no single path is right, so CountKeys
    // must leave it empty.
    std::string path = "old";
    QCOMPARE(keytool::CountKeys(keys, path), 2);
    QCOMPARE(path, std::string());
    sim.remove("two");
    QCOMPARE(keytool::CountKeys(keys, path), 1);
  }

  void pluggingASimulatedKeyIsADeviceChange() {
    testsupport::SimKeys sim;
    keytool::DeviceWatcher watcher;
    // The watcher runs and the spy is connected before the key is plugged, so the change cannot
    // come too early to be seen.
    QVERIFY(watcher.Start());
    QSignalSpy changes(&watcher, &keytool::DeviceWatcher::deviceChanged);
    sim.add_user_key("one", 0x1111);
    QVERIFY(changes.wait(10000));
    QCOMPARE(keytool::SimulatedDevicePaths(), QStringList({"sim:one"}));
  }

  void splitterDragLimits() {
    auto& w = f->Create();
    QCoreApplication::processEvents();
    auto* bar = Find<QFrame>(Page<CodeGeneratorPage>(w), "paneSplitter");
    auto* code = Find<QPlainTextEdit>(Page<CodeGeneratorPage>(w), "codePane");
    auto* sample = Find<QPlainTextEdit>(Page<CodeGeneratorPage>(w), "samplePane");
    // A point of a pane in the bar's coordinates, once the panes have their new places.
    const auto over = [bar](QWidget* pane, int y) {
      // Each move shifts the panes, and with them the bar. The events are processed first so that
      // the layout has settled, and the target is then worked out from the new positions.
      QCoreApplication::processEvents();
      return bar->mapFromGlobal(pane->mapToGlobal(QPoint(10, y)));
    };
    QCOMPARE(code->height(), 192);
    QTest::mousePress(bar, Qt::LeftButton);
    QTest::mouseMove(bar, over(code, 30));
    QCOMPARE(code->height(), 192);  // no higher than 31
    QTest::mouseMove(bar, over(code, 31));
    QCOMPARE(code->height(), 31);
    // Over the lower pane the upper one grows by the distance into it: 31 + 20 = 51.
    QTest::mouseMove(bar, over(sample, 20));
    QCOMPARE(code->height(), 51);
    QTest::mouseMove(bar, over(bar, 1));  // over the bar itself: nothing moves
    QCOMPARE(code->height(), 51);
    QTest::mouseRelease(bar, Qt::LeftButton);
    // A drag that starts on a pane moves no bar.
    QTest::mousePress(sample->viewport(), Qt::LeftButton);
    QTest::mouseMove(sample->viewport(), sample->viewport()->mapFromGlobal(code->mapToGlobal(QPoint(10, 100))));
    QTest::mouseRelease(sample->viewport(), Qt::LeftButton);
    QCOMPARE(code->height(), 51);
  }

  void closeQueryCancelKeepsTheWindowOpen() {
    auto& w = f->Create();
    ModifiedProject(*f, w);
    f->prompt.answers = {PromptAnswer::Cancel};
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f->prompt.shown.back().text,
             "要保存工程文件：“" + f->File("demo.zpr") + "”所作修改吗？");
    QCOMPARE(f->prompt.shown.back().buttons, keytool::PromptButtons::YesNoCancel);
    // A new project's file is empty until it is first saved, so size 0 shows that nothing was
    // written.
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{0});
  }

  void closeQueryYesSavesAndNoDiscards() {
    auto& w = f->Create();
    ModifiedProject(*f, w);
    f->prompt.answers = {PromptAnswer::No};
    QVERIFY(w.close());
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{0});

    // The window is shown again with the same project. It still counts as modified after the
    // answer No; otherwise the second close would ask nothing and the file would stay empty.
    w.show();
    f->prompt.answers = {PromptAnswer::Yes};
    QVERIFY(w.close());
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{792});
  }

  void closingUnchangedAsksNothing() {
    auto& w = f->Create();
    // The prompts are counted before quitting, since starting may have shown some of its own.
    const auto shown = f->prompt.shown.size();
    Find<QAction>(w, "quitAction")->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(f->prompt.shown.size(), shown);
  }

 private:
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
