// The main window: it assembles the pages, keeps the menu, help, the device-change refresh
// of the key pages and closing, and routes what one page tells the others. Each page wires
// its own controls.
#pragma once
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "page_context.h"
#include "services.h"

class QTabWidget;

namespace keytool {

class ClockKeyPage;
class CodeGeneratorPage;
class CompilerControl;
class DeviceWatcher;
class KeyInfoPage;
class KeytoolData;
class MasterKeyControl;
class ProjectPage;
class WindowDragger;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(KeytoolData& data, const KeytoolServices& services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Library list, the two controls, the key lists. False when the program is to end.
  bool Create();

  MasterKeyControl* MasterKeyControlObject() const { return context_.master_key.get(); }
  CompilerControl* CompilerControlObject() const { return context_.compiler.get(); }
  bool DeviceNotifyEnabled() const { return device_notify_enabled_; }
  bool InDeviceRefresh() const { return in_device_refresh_; }
  int DeviceRefreshCount() const { return device_refresh_count_; }
  const std::string& KeyPath() const { return context_.key_path; }

 public slots:
  // A device arrived or left: the refresh is queued, and events that come while one is
  // pending or running give one more refresh afterwards.
  void DeviceChanged();
  // Counts the user keys and shows the key page that is shown again.
  void RefreshKeys();
  // F1: the help topic of the focused control.
  void ShowFocusedHelp();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void BuildPages();
  // The page of the tab, built when first asked for.
  QWidget* PageAt(int index);
  ProjectPage& BuiltProjectPage();
  void FinishPage(QWidget* page);
  void RoutePageSignals();
  void ShowFirstTime();
  void LoadCustomKeys();
  void PageShown(int index);
  void RunDeviceRefresh();
  void ShowHtmlHelp(const QString& topic);

  enum Tab { kGeneratorTab, kProjectTab, kKeyInfoTab, kClockKeyTab, kTestRunTab, kUsageTab };

  PageContext context_;
  QTabWidget* pages_ = nullptr;
  WindowDragger* dragger_ = nullptr;
  std::vector<std::string> key_names_;  // as last read, for a page built later
  CodeGeneratorPage* generator_page_ = nullptr;
  // Null until built.
  ProjectPage* project_page_ = nullptr;
  KeyInfoPage* key_info_page_ = nullptr;
  ClockKeyPage* clock_key_page_ = nullptr;
  DeviceWatcher* watcher_ = nullptr;
  bool created_ = false;
  bool shown_ = false;
  bool device_notify_enabled_ = false;
  bool in_device_refresh_ = false;
  bool device_refresh_pending_ = false;
  int device_refresh_count_ = 0;
};

}  // namespace keytool
