// The main window: it assembles the pages, keeps the menu, help, dropped files, the
// device-change refresh, moving the window with the mouse and closing, and binds every
// control to its handler. Each handler is a short call into the page that does the work.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "keytool/open_projects.h"
#include "services.h"
#include "set_results.h"

class QAction;

namespace keytool {

class ClockKeyPage;
class CodeGeneratorPage;
class CompilerControl;
class CustomKeyGroup;
class DeviceWatcher;
class KeyInfoPage;
class MasterKeyControl;
class ProjectPage;
class TDataModule1;
class TestRunPage;
class UsagePage;

class TFormMain : public QMainWindow, public EditSetResults, public AddSetResults {
  Q_OBJECT
 public:
  TFormMain(TDataModule1& data, const KeytoolServices& services, QWidget* parent = nullptr);
  ~TFormMain() override;  // drops the test sets, then the compiler and master-key controls

  // Library list, the two controls, the key lists. False when the program is to end.
  bool FormCreate();

  MasterKeyControl* MasterKeyControlObject() const { return master_key_.get(); }
  CompilerControl* CompilerControlObject() const { return compiler_.get(); }
  bool DeviceNotifyEnabled() const { return device_notify_enabled_; }
  bool InDeviceRefresh() const { return in_device_refresh_; }
  int DeviceRefreshCount() const { return device_refresh_count_; }
  const std::string& KeyPath() const { return key_path_; }

  // Fields of the window.
  QStringList FTestSets;
  bool FDragging = false;
  int FDragX = 0;
  int FDragY = 0;

  QTabWidget* PageControl1;
  CodeGeneratorPage* TabSheet1;  // "加密代码生成器"
  ProjectPage* TabSheet4;        // "自定义加密表达式"
  KeyInfoPage* TabSheet2;        // "写入加密锁"
  ClockKeyPage* TabSheet6;       // "设置时钟锁"
  TestRunPage* TabSheet3;        // "测试运行"
  UsagePage* TabSheet5;          // "使用说明"
  QAction* N6;                   // menu "帮助"
  QAction* N7;                   // menu "退出"

 public slots:
  // Frame
  void FormShow();
  void N6Click();
  void N7Click();
  void WMHelpRequest();
  // A device arrived or left: the refresh is queued, and events that come while one is
  // pending or running give one more refresh afterwards.
  void WMDeviceChange();
  void AppMessageDropFiles(const QStringList& files);
  void RefreshKeys();
  // Code generator
  void ComboBox5Change();
  void ComboBox6Change();
  void BitBtn1Click();
  void BitBtn6Click();
  void BitBtn10Click();
  void BitBtn3Click();
  // Custom keys
  void LoadCustomKeys();
  void ComboBox1Change();
  void ComboBox3Change();
  void BitBtn5Click();
  void BitBtn7Click();
  void BitBtn2Click();
  void BitBtn8Click();
  // Projects
  void BitBtn17Click();
  void BitBtn14Click();
  bool BitBtn23Click();
  void BitBtn21Click();
  void BitBtn19Click();
  void N2Click();
  void N1Click();
  void ListView1Edited();
  void ListView1SelectItem();
  void PopupMenu1Popup();
  void BitBtn22Click();
  // Key information and key memory
  void ShowKeyInfo();
  void TabSheet2Show();
  void BitBtn12Click();
  void BitBtn20Click();
  // Clock key; a handler run without a sender reports nothing
  void TabSheet6Show();
  void ProcGetTimeKeyIDClick(QObject* sender);
  void ProcPasswordClick(QObject* sender);
  void BitBtn28Click();
  void BitBtn29Click();
  void BitBtn37Click();
  void BitBtn38Click();
  void BitBtn39Click();
  void BitBtn40Click();
  // Test run
  void BitBtn15Click();
  void LabeledEdit1Change();
  void ComboBox7DropDown();
  void ComboBox7Change();
  void BitBtn11Click();
  void BitBtn16Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // asks to save the project first
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildPages();
  void BindHandlers();
  void SetHelpKeywords();
  void RunDeviceRefresh();
  bool FormMouseDown(QWidget* sender, const QPoint& at);
  void FormMouseMove(const QPoint& at);
  void FormMouseUp(const QPoint& at);
  void ShowHtmlHelp(const QString& keyword);
  void ChooseKey(CustomKeyGroup* group, QWidget* dependent, bool ready);
  void DeleteKey(CustomKeyGroup* group);
  void PageShown(int index);

  TDataModule1& data_;
  KeytoolServices services_;
  OpenProjects projects_;  // the project files the pages have open, one document each
  std::unique_ptr<MasterKeyControl> master_key_;
  std::unique_ptr<CompilerControl> compiler_;
  std::string key_path_;
  DeviceWatcher* watcher_ = nullptr;
  bool created_ = false;
  bool shown_ = false;
  bool device_notify_enabled_ = false;
  bool in_device_refresh_ = false;
  bool device_refresh_pending_ = false;
  int device_refresh_count_ = 0;
};

}  // namespace keytool
