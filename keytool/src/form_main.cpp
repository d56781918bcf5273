// The frame of the main window: pages, menu, configuration texts, help, dropped files,
// device-change refresh, moving the window, closing.
#include "form_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include "data_module.h"
#include "device_watcher.h"
#include "error_box.h"
#include "keytool/app_dir.h"
#include "keytool/compiler_control.h"
#include "keytool/dll_list.h"
#include "keytool/error_texts.h"
#include "keytool/key_access.h"
#include "keytool/prompt.h"
#include "keytool/tool_config.h"
#include "pages/clock_key_page.h"
#include "pages/code_generator_page.h"
#include "pages/custom_key_group.h"
#include "pages/key_info_page.h"
#include "pages/project_page.h"
#include "pages/test_run_page.h"
#include "pages/usage_page.h"

namespace keytool {
namespace {

// Name of the dynamic property that ties a widget to its help page; SetHelpKeyword writes it and
// WMHelpRequest reads it.
constexpr const char* kHelpKeyword = "helpKeyword";

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  memo->setPlainText(text.join(QLatin1Char('\n')));
}

// Stamps the topic on the widget and on all its descendants, because the focus is usually on an
// inner control and dynamic properties are not inherited. Widgets added later carry no topic.
void SetHelpKeyword(QWidget* widget, const char* topic) {
  widget->setProperty(kHelpKeyword, QString::fromUtf8(topic));
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setProperty(kHelpKeyword, QString::fromUtf8(topic));
}

}  // namespace

TFormMain::TFormMain(TDataModule1& data, const KeytoolServices& services, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      data_(data),
      services_(services) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("加密锁应用工具"));
  BuildMenu();
  BuildPages();
  BindHandlers();
  // Default text, which stays when FormShow finds no configuration to load.
  SetLines(TabSheet1->Memo4, DefaultWelcomeMemoLines());
  SetHelpKeywords();
  auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help_key, &QShortcut::activated, this, &TFormMain::WMHelpRequest);
  setFixedSize(760, 620);  // a fixed border: moved, never resized
}

// Child widgets, the pages among them, are deleted later by the base class, so a page's destructor
// must not use the controls or the test sets.
TFormMain::~TFormMain() {
  FTestSets.clear();
  compiler_.reset();
  master_key_.reset();
}

void TFormMain::BuildMenu() {
  N6 = menuBar()->addAction(QStringLiteral("帮助"));
  N6->setObjectName(QStringLiteral("N6"));
  N7 = menuBar()->addAction(QStringLiteral("退出"));
  N7->setObjectName(QStringLiteral("N7"));
}

void TFormMain::BuildPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = new CodeGeneratorPage(data_.ADOTCurrentKey, projects_, services_, *this, PageControl1);
  TabSheet4 = new ProjectPage(data_.ADOTCurrentKey, projects_, services_, *this, PageControl1);
  TabSheet2 = new KeyInfoPage(services_, key_path_, PageControl1);
  TabSheet6 = new ClockKeyPage(data_.ADOTKeyTimer, services_, key_path_, PageControl1);
  TabSheet3 = new TestRunPage(services_, FTestSets, key_path_, PageControl1);
  TabSheet5 = new UsagePage(PageControl1);
  // The array gives the order of the tabs, which does not follow the numbers in the object names.
  const std::tuple<QWidget*, const char*, const char*> pages[] = {
      {TabSheet1, "TabSheet1", "加密代码生成器"}, {TabSheet4, "TabSheet4", "自定义加密表达式"},
      {TabSheet2, "TabSheet2", "写入加密锁"},     {TabSheet6, "TabSheet6", "设置时钟锁"},
      {TabSheet3, "TabSheet3", "测试运行"},       {TabSheet5, "TabSheet5", "使用说明"}};
  for (const auto& [page, name, caption] : pages) {
    page->setObjectName(QString::fromLatin1(name));
    page->installEventFilter(this);  // moving the window by a free spot
    PageControl1->addTab(page, QString::fromUtf8(caption));
  }
  // Enter on a focused button presses it, as Space does.
  for (QPushButton* button : PageControl1->findChildren<QPushButton*>()) button->setAutoDefault(true);
  setCentralWidget(PageControl1);
}

void TFormMain::SetHelpKeywords() {
  SetHelpKeyword(TabSheet1, "代码生成器使用.htm");
  SetHelpKeyword(TabSheet4, "自定义运算表达式.htm");
  SetHelpKeyword(TabSheet2, "写入加密锁.htm");
  SetHelpKeyword(TabSheet6, "时钟锁的设置.htm");
  SetHelpKeyword(TabSheet3, "测试运行的操作.htm");
  // An empty topic makes ShowHtmlHelp open the first page of the help.
  SetHelpKeyword(TabSheet5, "");
  // Must come after the page calls: those stamp the key groups too and would overwrite the groups'
  // own topic.
  for (QWidget* group : {static_cast<QWidget*>(TabSheet1->KeyGroup), static_cast<QWidget*>(TabSheet4->KeyGroup)})
    SetHelpKeyword(group, "密匙管理.htm");
}

// Creates both controls before any page receives one, so a failure leaves the pages without
// either. created_ is set last and lets showEvent start the window's work; on false it stays
// unset.
bool TFormMain::FormCreate() {
  InstallRegisterDllList(AppDir(), *services_.installer);
  const auto controls_missing = [this] {
    services_.prompt->Ask(
        {"警告",
         "主锁控件Belmar_2.dll未注册，请安装主锁驱动程序！\r\r"
         "提示：加密锁为免驱动型，无需安装驱动程序，该操作实际上是注册操作加密锁的控件！",
         PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
    return false;
  };
  master_key_ = services_.controls->CreateMasterKeyControl();
  if (!master_key_) return controls_missing();
  compiler_ = services_.controls->CreateCompilerControl();
  if (!compiler_) return controls_missing();
  TabSheet1->AttachControls(compiler_.get(), master_key_.get());
  TabSheet4->AttachCompiler(compiler_.get());
  TabSheet2->AttachMasterKey(master_key_.get());
  FTestSets.clear();
  LoadCustomKeys();
  created_ = true;
  return true;
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The start-up work runs once, at the first show after FormCreate has succeeded. shown_ is set
  // before FormShow, so a show event arriving during a message box there does not start it again.
  if (!shown_ && created_) {
    shown_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    FormShow();
  }
}

// Each text source is optional: without it the title, welcome text or language list stays as it
// was built. Keys are counted once before the watcher starts, and its signals are ignored until
// the flag in the last line is set.
void TFormMain::FormShow() {
  const std::string config = AppDir() + kToolConfigName;
  if (const auto texts = LoadToolConfig(config)) {
    QCoreApplication::setApplicationName(Q(texts->application_title));
    setWindowTitle(Q(texts->main_form_caption));
    SetLines(TabSheet1->Memo4, WelcomeMemoLines(*texts));
  }
  if (const auto languages = ReadLanguageList(AppDir() + kLanguageListName)) {
    QComboBox* list = TabSheet1->ComboBox5;
    // Keeps the box from signalling a changed choice while it is emptied and refilled.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& line : *languages) list->addItem(Q(line));
    if (list->count() > 0) list->setCurrentIndex(0);
  }
  RefreshKeys();
  watcher_ = new DeviceWatcher(this);
  connect(watcher_, &DeviceWatcher::deviceChanged, this, &TFormMain::WMDeviceChange);
  watcher_->Start();
  device_notify_enabled_ = true;
}

void TFormMain::RefreshKeys() {
  const int n = CountKeys(*services_.keys, key_path_);
  // Neither a missing key nor a single one is reported here; the warning comes again at each
  // refresh that finds several.
  if (n > 1) ShowWarning(*services_.prompt, SeveralKeysText(n));
  PageShown(PageControl1->currentIndex());  // the page that shows a key shows the new one
  update();
}

// Merges bursts of events. Three events before the queued call runs give one refresh, because the
// second and third find the pending flag set. Two events during a refresh set the flag for one
// more.
void TFormMain::WMDeviceChange() {
  if (!device_notify_enabled_) return;
  if (in_device_refresh_) {
    device_refresh_pending_ = true;  // one more refresh when this one has finished
    return;
  }
  if (device_refresh_pending_) return;
  device_refresh_pending_ = true;
  QMetaObject::invokeMethod(this, &TFormMain::RunDeviceRefresh, Qt::QueuedConnection);
}

void TFormMain::RunDeviceRefresh() {
  // Cleared before the work starts, so that a flag found set afterwards can only come from an
  // event during this refresh. Such events can arrive when a warning box runs its own event loop.
  device_refresh_pending_ = false;
  in_device_refresh_ = true;
  RefreshKeys();
  ++device_refresh_count_;
  in_device_refresh_ = false;
  if (device_refresh_pending_) {
    // WMDeviceChange returns early while the flag is set, so it is cleared first; the call then
    // queues a new run instead of recursing. Going through it also drops the extra refresh if
    // notification has been switched off meanwhile.
    device_refresh_pending_ = false;
    WMDeviceChange();
  }
}

void TFormMain::N6Click() { WMHelpRequest(); }

void TFormMain::N7Click() { close(); }

void TFormMain::WMHelpRequest() {
  QWidget* focused = QApplication::focusWidget();
  // A focused widget outside this window, or one without the property, gives an empty topic and so
  // the first help page.
  const QString keyword =
      focused && isAncestorOf(focused) ? focused->property(kHelpKeyword).toString() : QString();
  ShowHtmlHelp(keyword);
}

void TFormMain::ShowHtmlHelp(const QString& keyword) {
  // The help is a folder of HTML pages, one a topic; no topic opens its first page.
  const QString page = Q(AppDir()) + QStringLiteral("VandHelp/") +
                       (keyword.isEmpty() ? QStringLiteral("index.htm") : keyword);
  // The browser may give up after this returns, when the window may be gone.
  const QPointer<TFormMain> window(this);
  // Copied out so that the callback captures no bare pointer to the window; the guarded pointer
  // turns null when the window is destroyed, and the failure is then not reported.
  UserPrompt* prompt = services_.prompt;
  services_.open_help(page, [window, prompt, page] {
    if (window) ShowIoError(*prompt, HelpFailureText(page.toStdString()));
  });
}

void TFormMain::AppMessageDropFiles(const QStringList& files) { TabSheet3->TakeDroppedFiles(files); }

void TFormMain::closeEvent(QCloseEvent* event) {
  // An unsaved project may keep the window open.
  if (!TabSheet4->AskToSave()) {
    event->ignore();
    return;
  }
  event->accept();
  // Devices that come or go from now on refresh nothing: the program is ending.
  device_notify_enabled_ = false;
  // Deleting a null pointer is allowed, so this also holds for a window closed before FormShow
  // made a watcher, and for a second close.
  delete watcher_;
  watcher_ = nullptr;
}

// Remembers the grabbed point in window coordinates, the same system the move and release handlers
// receive. True swallows the press.
bool TFormMain::FormMouseDown(QWidget* sender, const QPoint& at) {
  FDragging = true;
  const QPoint in_window = sender->mapTo(this, at);
  FDragX = in_window.x();
  FDragY = in_window.y();
  return true;
}

void TFormMain::FormMouseMove(const QPoint& in_window) {
  // Shifts the window by the pointer's distance from the grabbed point: grabbed at x 100 and now
  // at 130, it moves 30 to the right. The pointer is then over x 100 again, so FDragX and FDragY
  // stay unchanged during the drag.
  if (FDragging) move(x() - (FDragX - in_window.x()), y() - (FDragY - in_window.y()));
}

// Ends the drag and applies the last stretch, which may not have come as a move event.
void TFormMain::FormMouseUp(const QPoint& in_window) {
  if (!FDragging) return;
  FDragging = false;
  move(x() - (FDragX - in_window.x()), y() - (FDragY - in_window.y()));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  auto* page = qobject_cast<QWidget*>(watched);
  // indexOf gives -1 for a widget that is not a tab page, so events of other watched objects pass
  // through.
  const bool is_page = page && PageControl1->indexOf(page) >= 0;
  const bool mouse_event = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseMove ||
                           event->type() == QEvent::MouseButtonRelease;
  if (is_page && mouse_event) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) return FormMouseDown(page, at);
    // Moves and releases without a drag begun on a page are left to the page.
    if (!FDragging) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove)
      FormMouseMove(page->mapTo(this, at));
    else
      FormMouseUp(page->mapTo(this, at));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace keytool
