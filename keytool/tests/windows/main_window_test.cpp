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
#include "form_add_exp.h"
#include "keytool/gbk.h"
#include "keytool/key_database.h"
#include "keytool/qorv_key_access.h"
#include "testsupport/sim_keys.h"
#include "window_fixture.h"

using keytool::PromptAnswer;

namespace {

// Marks the project modified: a new project with one set.
void ModifiedProject(keytool::testing::WindowFixture& f, keytool::TFormMain& w) {
  f.save_names << QString::fromStdString(f.File("demo"));
  w.BitBtn17Click();
  f.dialogs.push_back([](QDialog& dialog) {
    auto& editor = dynamic_cast<keytool::TFormAddExp&>(dialog);
    editor.show();
    editor.LabeledEdit1->setText("one");
    editor.ValueListEditor1->item(0, 1)->setText("a=b");
    editor.BitBtn3Click();
    return editor.result();
  });
  w.BitBtn21Click();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { f = std::make_unique<keytool::testing::WindowFixture>(); }
  void cleanup() { f.reset(); }

  void pagesInTheirOrderWithTheirCaptions() {
    auto& w = f->Create();
    const QStringList captions = {"加密代码生成器", "自定义加密表达式", "写入加密锁",
                                  "设置时钟锁",     "测试运行",         "使用说明"};
    QCOMPARE(w.PageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(w.PageControl1->tabText(i), captions[i]);
    QCOMPARE(w.windowTitle(), QString("加密锁应用工具"));
    QCOMPARE(w.TabSheet1->Memo4->toPlainText().split('\n').size(), 4);
    QCOMPARE(w.TabSheet4->Edit14->text(), QString("请新建或打开一工程文件，再进行操作!"));
  }

  void configurationTextsAndLanguageList() {
    f->dir.write_file("ToolConfig.ini",
                      keytool::Utf8ToGbk("[Caption]\r\nMainFormCaption=我的加密工具\r\n"
                                         "[FaceText]\r\nWelcomeText=欢迎\r\nHelpFunHintText=按F1\r\n"));
    f->dir.write_file("LanguageSel.ini", keytool::Utf8ToGbk("<未选择开发语言>\r\nDelphi\r\nC++\r\n"));
    auto& w = f->Create();
    QCOMPARE(w.windowTitle(), QString("我的加密工具"));
    QCOMPARE(QCoreApplication::applicationName(), QString("加密锁工具"));
    QCOMPARE(w.TabSheet1->Memo4->toPlainText(), QString("\n") + QString(28, ' ') + "欢迎\n\n" + QString(21, ' ') + "按F1");
    QCOMPARE(w.TabSheet1->ComboBox5->count(), 3);
    QCOMPARE(w.TabSheet1->ComboBox5->currentIndex(), 0);
    QCOMPARE(w.TabSheet1->ComboBox5->itemText(1), QString("Delphi"));
  }

  void controlsThatCannotBeCreatedEndTheProgram() {
    f->controls.can_create_compiler = false;
    auto& w = f->Create(false);
    QVERIFY(!w.CompilerControlObject());
    QVERIFY(f->Texts().last().startsWith("主锁控件Belmar_2.dll未注册，请安装主锁驱动程序！\r\r提示："));
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
  }

  void startUpEndsWithoutADatabase() {
    std::filesystem::remove(f->File(keytool::kKeyTimerDbName));
    keytool::TDataModule1 data(f->prompt);
    data.DataModuleCreate([](const std::string&) { return false; });
    QCOMPARE(data.StartupError, -203);
    QVERIFY(!data.ADOTCurrentKey.IsOpen());
    QCOMPARE(f->prompt.shown.back().caption, std::string("错误"));
  }

  void helpOpensTheFocusedControlsTopic() {
    auto& w = f->Create();
    w.PageControl1->setCurrentWidget(w.TabSheet4);
    w.activateWindow();
    w.TabSheet4->ComboBox3->setFocus();
    QCoreApplication::processEvents();
    w.N6Click();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/密匙管理.htm"));
    w.TabSheet4->ListView1->setFocus();
    QCoreApplication::processEvents();
    w.WMHelpRequest();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/自定义运算表达式.htm"));
    w.PageControl1->setCurrentWidget(w.TabSheet5);
    w.TabSheet5->Memo2->setFocus();
    QCoreApplication::processEvents();
    f->help_opens = false;
    w.WMHelpRequest();
    QCOMPARE(f->help_pages.last(), QString::fromStdString(f->dir.path() + "/VandHelp/index.htm"));
    QCOMPARE(f->Texts().last(), QString::fromStdString("无法显示帮助文件“" + f->dir.path() + "/VandHelp/index.htm”！"));
    QCOMPARE(f->prompt.shown.back().icon, keytool::PromptIcon::Error);
  }

  void theHelpOfEveryPageNamesItsFieldsAndButtons() {
    auto& w = f->Create();
    QStringList missing;
    for (QWidget* widget : w.PageControl1->findChildren<QWidget*>()) {
      const QString topic = widget->property("helpKeyword").toString();
      QString caption;
      if (auto* button = qobject_cast<QAbstractButton*>(widget))
        caption = button->text();
      else if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().endsWith(QStringLiteral("：")))
        caption = label->text();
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
    w.TabSheet3->LabeledEdit1->setText("kept");
    w.AppMessageDropFiles({"/x/a.txt", "/x/b.zpr"});
    QCOMPARE(w.TabSheet3->LabeledEdit1->text(), QString("kept"));
    QCOMPARE(w.TabSheet3->LabeledEdit1->selectedText(), QString("kept"));
    w.AppMessageDropFiles({"/x/b.EXP", "/x/readme.txt", "/x/c.exp"});
    QCOMPARE(w.TabSheet3->LabeledEdit1->text(), QString("/x/c.exp"));
  }

  void deviceChangesAreQueuedAndCoalesced() {
    auto& w = f->Create(false);
    w.WMDeviceChange();  // before the window was shown: nothing
    QCoreApplication::processEvents();
    QCOMPARE(w.DeviceRefreshCount(), 0);
    w.show();
    QVERIFY(w.DeviceNotifyEnabled());
    f->keys.calls = 0;
    w.WMDeviceChange();
    w.WMDeviceChange();
    w.WMDeviceChange();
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
    f->prompt.on_show = [&](const keytool::Prompt&) {
      if (inside_refresh) return;
      inside_refresh = w.InDeviceRefresh();
      w.WMDeviceChange();
      w.WMDeviceChange();
      QCoreApplication::processEvents();
    };
    f->prompt.shown.clear();
    f->keys.calls = 0;
    w.WMDeviceChange();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(inside_refresh);
    QCOMPARE(w.DeviceRefreshCount(), 2);
    QCOMPARE(f->keys.calls, 6);
    QCOMPARE(f->prompt.shown.size(), std::size_t{2});
  }

  void refreshCountsSimulatedKeysThroughTheKeyLibrary() {
    testsupport::SimKeys sim;
    sim.add_user_key("one", 0x1111);
    sim.add_user_key("two", 0x2222);
    keytool::QorvKeyAccess keys;
    std::string path = "old";
    QCOMPARE(keytool::CountKeys(keys, path), 2);
    QCOMPARE(path, std::string());
    sim.remove("two");
    QCOMPARE(keytool::CountKeys(keys, path), 1);
  }

  void pluggingASimulatedKeyIsADeviceChange() {
    testsupport::SimKeys sim;
    keytool::DeviceWatcher watcher;
    QVERIFY(watcher.Start());
    QSignalSpy changes(&watcher, &keytool::DeviceWatcher::deviceChanged);
    sim.add_user_key("one", 0x1111);
    QVERIFY(changes.wait(10000));
    QCOMPARE(keytool::SimulatedDevicePaths(), QStringList({"sim:one"}));
  }

  void splitterDragLimits() {
    auto& w = f->Create();
    QVERIFY(!w.TabSheet1->Memo3DragOver(w.TabSheet1->Panel2, 30));
    QVERIFY(w.TabSheet1->Memo3DragOver(w.TabSheet1->Panel2, 31));
    QCOMPARE(w.TabSheet1->Memo3->height(), 31);
    QVERIFY(!w.TabSheet1->Memo3DragOver(w.TabSheet1->Memo4, 100));
    QVERIFY(w.TabSheet1->Memo4DragOver(w.TabSheet1->Panel2, 20));
    QCOMPARE(w.TabSheet1->Memo3->height(), 51);
    QVERIFY(w.TabSheet1->Panel2DragOver(w.TabSheet1->Panel2));
    QVERIFY(!w.TabSheet1->Panel2DragOver(w.TabSheet1->Memo3));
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
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{0});
  }

  void closeQueryYesSavesAndNoDiscards() {
    auto& w = f->Create();
    ModifiedProject(*f, w);
    f->prompt.answers = {PromptAnswer::No};
    QVERIFY(w.close());
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{0});

    w.show();
    f->prompt.answers = {PromptAnswer::Yes};
    QVERIFY(w.close());
    QCOMPARE(f->dir.read_file("demo.zpr").size(), std::size_t{792});
  }

  void closingUnchangedAsksNothing() {
    auto& w = f->Create();
    const auto shown = f->prompt.shown.size();
    w.N7Click();
    QVERIFY(!w.isVisible());
    QCOMPARE(f->prompt.shown.size(), shown);
  }

 private:
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
