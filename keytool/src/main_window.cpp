// The frame of the main window: pages, menu, configuration texts, help, the device-change
// refresh, closing, and the routes between the pages.
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "device_watcher.h"
#include "error_box.h"
#include "help_topic.h"
#include "keytool/app_dir.h"
#include "keytool/compiler_control.h"
#include "keytool/dll_list.h"
#include "keytool/error_texts.h"
#include "keytool/key_access.h"
#include "keytool/key_database.h"
#include "keytool/prompt.h"
#include "keytool/tool_config.h"
#include "keytool_data.h"
#include "pages/clock_key_page.h"
#include "pages/code_generator_page.h"
#include "pages/key_info_page.h"
#include "pages/project_choice.h"
#include "pages/project_page.h"
#include "pages/test_run_page.h"
#include "pages/usage_page.h"
#include "window_dragger.h"

namespace keytool {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The two controls in the context start as null and are made later by Create. The build steps
// depend on their order: RoutePageSignals connects pages_ and generator_page_, which BuildPages
// sets.
MainWindow::MainWindow(KeytoolData& data, const KeytoolServices& services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      context_{services, data, {}, {}, nullptr, nullptr} {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("加密锁应用工具"));
  BuildMenu();
  BuildPages();
  RoutePageSignals();
  generator_page_->ShowWelcome(DefaultWelcomeMemoLines());
  auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help_key, &QShortcut::activated, this, &MainWindow::ShowFocusedHelp);
  setFixedSize(760, 620);  // a fixed border: moved, never resized
}

// Released in the reverse of the order in which Create makes them. Left to the members of
// PageContext, the master key control would go first, because it is declared last.
MainWindow::~MainWindow() {
  context_.compiler.reset();
  context_.master_key.reset();
}

void MainWindow::BuildMenu() {
  QAction* help = menuBar()->addAction(QStringLiteral("帮助"));
  help->setObjectName(QStringLiteral("helpAction"));
  connect(help, &QAction::triggered, this, &MainWindow::ShowFocusedHelp);
  QAction* quit = menuBar()->addAction(QStringLiteral("退出"));
  quit->setObjectName(QStringLiteral("quitAction"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::BuildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  // Made before the first FinishPage call, which uses it.
  dragger_ = new WindowDragger(*this);
  generator_page_ = new CodeGeneratorPage(context_, pages_);
  pages_->addTab(generator_page_, QStringLiteral("加密代码生成器"));
  FinishPage(generator_page_);
  // The other pages are built when first shown (or needed): a start shows only the first.
  const char* later[] = {"自定义加密表达式", "写入加密锁", "设置时钟锁", "测试运行", "使用说明"};
  // The captions follow the Tab values from kProjectTab (1) to kUsageTab (5), because PageAt picks
  // the page by tab index. Reordering one without the other would put a page under the wrong
  // caption.
  for (const char* caption : later) {
    auto* holder = new QWidget(pages_);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_->addTab(holder, QString::fromUtf8(caption));
  }
  setCentralWidget(pages_);
}

// A later tab starts as an empty holder, and a direct child widget in it is the sign that its page
// was built. So the page is made once, on the first request, and later calls return the same one.
// An index without a tab gives null.
QWidget* MainWindow::PageAt(int index) {
  QWidget* tab = pages_->widget(index);
  if (tab == generator_page_ || !tab) return tab;
  if (QWidget* built = tab->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) return built;
  QWidget* page = nullptr;
  switch (index) {
    case kProjectTab:
      page = project_page_ = new ProjectPage(context_, tab);
      // The keys were read before this page existed, so it gets the names kept by the last
      // LoadCustomKeys.
      project_page_->ShowKeys(key_names_);
      connect(project_page_, &ProjectPage::keysChanged, this, &MainWindow::LoadCustomKeys);
      break;
    case kKeyInfoTab:
      page = key_info_page_ = new KeyInfoPage(context_, tab);
      break;
    case kClockKeyTab:
      page = clock_key_page_ = new ClockKeyPage(context_, tab);
      break;
    case kTestRunTab:
      // Compiled files lie beside their projects: the instruction-set page's, else the generator's.
      page = new TestRunPage(
          context_,
          [this] {
            const QString folder = project_page_ ? ProjectFolder(project_page_->Project()) : QString();
            return folder.isEmpty() ? ProjectFolder(generator_page_->Project()) : folder;
          },
          tab);
      break;
    default:
      page = new UsagePage(tab);
  }
  tab->layout()->addWidget(page);
  FinishPage(page);
  return page;
}

ProjectPage& MainWindow::BuiltProjectPage() {
  // Called for its effect: it sets project_page_ if the page was not built yet, which makes the
  // dereference below valid.
  PageAt(kProjectTab);
  return *project_page_;
}

void MainWindow::FinishPage(QWidget* page) {
  dragger_->Watch(page);  // moving the window by a free spot
  // Enter on a focused button presses it, as Space does.
  for (QPushButton* button : page->findChildren<QPushButton*>()) button->setAutoDefault(true);
}

void MainWindow::RoutePageSignals() {
  // Connected after BuildPages has added the tabs, so the current-tab change caused by adding the
  // first one does not reach PageShown.
  connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::PageShown);
  connect(generator_page_, &CodeGeneratorPage::keysChanged, this, &MainWindow::LoadCustomKeys);
  // The generator's project may be the one open on the instruction-set page, whose list then
  // shows what the generator did to it, and which asks before a new project replaces it.
  generator_page_->SetReplaceQuestion(
      [this](const std::string& path) { return !project_page_ || project_page_->MayReplace(path); });
  connect(generator_page_, &CodeGeneratorPage::projectChanged, this, [this] {
    if (project_page_) project_page_->ShowProject();
  });
  connect(generator_page_, &CodeGeneratorPage::projectViewRequested, this,
          [this](const QString& path, const QString& key_name, int key_index) {
            ProjectPage& project_page = BuiltProjectPage();
            // When the page does not take the project, the user stays on the generator. The key is
            // chosen last, once the project is loaded and its tab is in front.
            if (!project_page.ShowProjectOf(path)) return;
            pages_->setCurrentIndex(kProjectTab);
            project_page.ChooseKey(key_name, key_index);
          });
}

bool MainWindow::Create() {
  KeytoolServices& services = context_.services;
  // The listed libraries are registered before the controls are requested, since a control whose
  // library is not registered cannot be created. A missing control ends the program through a
  // false result.
  InstallRegisterDllList(AppDir(), *services.installer);
  const auto controls_missing = [&services] {
    services.prompt->Ask({"警告",
                          "主锁控件Belmar_2.dll未注册，请安装主锁驱动程序！\r\r"
                          "提示：加密锁为免驱动型，无需安装驱动程序，该操作实际上是注册操作加密锁的控件！",
                          PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
    return false;
  };
  context_.master_key = services.controls->CreateMasterKeyControl();
  if (!context_.master_key) return controls_missing();
  context_.compiler = services.controls->CreateCompilerControl();
  if (!context_.compiler) return controls_missing();
  LoadCustomKeys();
  // Lets the first showEvent do its work; a window shown without a successful Create skips it.
  created_ = true;
  return true;
}

void MainWindow::LoadCustomKeys() {
  std::vector<std::string> names;
  // A failed read is reported only if the database is open; a closed one was already reported by
  // KeytoolData::Open. In both cases the pages receive an empty list.
  if (auto stored = context_.data.custom_keys.Names())
    names = std::move(*stored);
  else if (context_.data.custom_keys.IsOpen())
    ShowIoError(*context_.services.prompt, DatabaseFailureText(kCustomKeyDbName));
  generator_page_->ShowKeys(names);
  if (project_page_) project_page_->ShowKeys(names);
  key_names_ = std::move(names);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events also come later, for example when a minimised window is restored. The flag keeps
  // centring and first-time loading to one run.
  if (!shown_ && created_) {
    shown_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    ShowFirstTime();
  }
}

// Replaces the built-in texts with those of the configuration, if it loads, then looks for keys
// and starts the device watcher. Without a configuration the title and welcome lines set by the
// constructor stay.
void MainWindow::ShowFirstTime() {
  const std::string config = AppDir() + kToolConfigName;
  if (const auto texts = LoadToolConfig(config)) {
    QCoreApplication::setApplicationName(Q(texts->application_title));
    setWindowTitle(Q(texts->main_form_caption));
    generator_page_->ShowWelcome(WelcomeMemoLines(*texts));
  }
  if (const auto languages = ReadLanguageList(AppDir() + kLanguageListName)) generator_page_->ShowLanguages(*languages);
  RefreshKeys();
  watcher_ = new DeviceWatcher(this);
  connect(watcher_, &DeviceWatcher::deviceChanged, this, &MainWindow::DeviceChanged);
  watcher_->Start();
  // Set last, so a device event that arrives during this set-up is ignored by DeviceChanged.
  device_notify_enabled_ = true;
}

void MainWindow::RefreshKeys() {
  const int n = CountKeys(*context_.services.keys, context_.key_path);
  // None or one key passes without a word; from two on the user is told the number.
  if (n > 1) ShowWarning(*context_.services.prompt, SeveralKeysText(n));
  PageShown(pages_->currentIndex());  // the page that shows a key shows the new one
  update();
}

void MainWindow::PageShown(int index) {
  // Comes before the comparisons because it may build the page and so set the very pointers they
  // read.
  QWidget* page = PageAt(index);
  if (page == key_info_page_) {
    // The short ID on the clock page may belong to a key since removed. It is read anew when that
    // page is next shown.
    if (clock_key_page_) clock_key_page_->ForgetShortId();
    key_info_page_->ShowKeyInfo();
  }
  // False keeps this quiet: merely turning to the page raises no message about an absent or
  // unknown key.
  if (page == clock_key_page_) clock_key_page_->LoadStoredPasswords(false);
}

// Merges bursts of events. Three events before the queued refresh runs give one refresh; two that
// arrive while it runs set the pending flag and give one more.
void MainWindow::DeviceChanged() {
  if (!device_notify_enabled_) return;
  if (in_device_refresh_) {
    device_refresh_pending_ = true;  // one more refresh when this one has finished
    return;
  }
  if (device_refresh_pending_) return;
  device_refresh_pending_ = true;
  // Queued, so the refresh runs from the event loop after the code that reported the device has
  // returned.
  QMetaObject::invokeMethod(this, &MainWindow::RunDeviceRefresh, Qt::QueuedConnection);
}

void MainWindow::RunDeviceRefresh() {
  // Cleared before the work starts, so that if it is set afterwards, an event came during this
  // refresh.
  device_refresh_pending_ = false;
  in_device_refresh_ = true;
  RefreshKeys();
  ++device_refresh_count_;
  in_device_refresh_ = false;
  if (device_refresh_pending_) {
    // Must be cleared again, as DeviceChanged returns at once while it is set and the extra
    // refresh would be lost.
    device_refresh_pending_ = false;
    DeviceChanged();
  }
}

void MainWindow::ShowFocusedHelp() {
  QWidget* focused = QApplication::focusWidget();
  // Focus outside this window's children, or no focus at all, gives an empty topic and so the
  // index page.
  ShowHtmlHelp(focused && isAncestorOf(focused) ? HelpTopicOf(focused) : QString());
}

void MainWindow::ShowHtmlHelp(const QString& topic) {
  // The help is a folder of HTML pages, one a topic; no topic opens its first page.
  const QString page =
      Q(AppDir()) + QStringLiteral("VandHelp/") + (topic.isEmpty() ? QStringLiteral("index.htm") : topic);
  // The browser may give up after this returns, when the window may be gone.
  const QPointer<MainWindow> window(this);
  UserPrompt* prompt = context_.services.prompt;
  context_.services.open_help(page, [window, prompt, page] {
    if (window) ShowIoError(*prompt, HelpFailureText(page.toStdString()));
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Asked before anything is torn down, so a refusal leaves the window and its device watcher
  // working as before.
  if (project_page_ && !project_page_->AskToSave()) {
    event->ignore();
    return;
  }
  event->accept();
  // Devices that come or go from now on refresh nothing: the program is ending.
  device_notify_enabled_ = false;
  // The pointer is cleared as well, so another close event deletes null, which does nothing.
  delete watcher_;
  watcher_ = nullptr;
}

}  // namespace keytool
