// The frame of the main window: pages, menu, configuration texts, help, dropped files,
// device-change refresh, moving the window, closing.
#include "form_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "data_module.h"
#include "device_watcher.h"
#include "keytool/app_dir.h"
#include "keytool/compiler_control.h"
#include "keytool/dll_list.h"
#include "keytool/key_access.h"
#include "keytool/prompt.h"
#include "keytool/tool_config.h"

namespace keytool {
namespace {

constexpr const char* kHelpKeyword = "helpKeyword";

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  memo->setPlainText(text.join(QLatin1Char('\n')));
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
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = BuildGeneratorPage();
  TabSheet4 = BuildProjectPage();
  TabSheet2 = new QWidget(PageControl1);
  TabSheet6 = new QWidget(PageControl1);
  TabSheet3 = BuildTestPage();
  TabSheet5 = BuildUsagePage();
  const std::pair<QWidget*, const char*> pages[] = {
      {TabSheet1, "加密代码生成器"}, {TabSheet4, "自定义加密表达式"}, {TabSheet2, "写入加密锁"},
      {TabSheet6, "设置时钟锁"},     {TabSheet3, "测试运行"},         {TabSheet5, "使用说明"}};
  const char* names[] = {"TabSheet1", "TabSheet4", "TabSheet2", "TabSheet6", "TabSheet3", "TabSheet5"};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    pages[i].first->setObjectName(QString::fromLatin1(names[i]));
    pages[i].first->installEventFilter(this);  // moving the window by a free spot
    PageControl1->addTab(pages[i].first, QString::fromUtf8(pages[i].second));
  }
  setCentralWidget(PageControl1);
  SetLines(Memo4, DefaultWelcomeMemoLines());
  SetHelpKeywords();
  auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help_key, &QShortcut::activated, this, &TFormMain::WMHelpRequest);
  setFixedSize(760, 620);  // a fixed border: moved, never resized
}

TFormMain::~TFormMain() {
  // FormDestroy
  FTestSets.clear();
  compiler_.reset();
  master_key_.reset();
}

void TFormMain::BuildMenu() {
  N6 = menuBar()->addAction(QStringLiteral("帮助"));
  N6->setObjectName(QStringLiteral("N6"));
  N7 = menuBar()->addAction(QStringLiteral("退出"));
  N7->setObjectName(QStringLiteral("N7"));
  connect(N6, &QAction::triggered, this, &TFormMain::N6Click);
  connect(N7, &QAction::triggered, this, &TFormMain::N7Click);
}

QWidget* TFormMain::BuildTestPage() {
  auto* page = new QWidget(PageControl1);
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("测试加密指令集"), page);
  group->setObjectName(QStringLiteral("GroupBox7"));
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(new QLabel(QStringLiteral("请输入指令集文件名："), group));
  LabeledEdit1 = new QLineEdit(group);
  LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
  LabeledEdit1->setAcceptDrops(true);
  LabeledEdit1->installEventFilter(this);
  group_layout->addWidget(LabeledEdit1);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TFormMain::BuildUsagePage() {
  auto* page = new QWidget(PageControl1);
  auto* layout = new QVBoxLayout(page);
  Memo2 = new QPlainTextEdit(page);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setReadOnly(true);
  Memo2->setPlainText(QStringLiteral(
      "使用步骤：\n\n"
      "一、选择或添加一个自定义密匙，并选择开发语言。\n\n"
      "二、新建或打开一个工程文件（.zpr）。编译后生成的同名加密文件（.Exp）必须放在发布程序的"
      "可执行文件的同一目录下；工程文件中保存的是明文运算表达式，相当于加密工程的源代码，"
      "千万不要随程序一起发布。\n\n"
      "三、选择要生成的函数，最好生成整个加密单元模块。"));
  layout->addWidget(Memo2);
  return page;
}

void TFormMain::SetHelpKeywords() {
  const std::pair<QWidget*, const char*> topics[] = {
      {TabSheet1, "代码生成器使用.htm"}, {TabSheet4, "自定义运算表达式.htm"},
      {TabSheet2, "写入加密锁.htm"},     {TabSheet6, "时钟锁的设置.htm"},
      {TabSheet3, "测试运行的操作.htm"}, {TabSheet5, ""}};
  for (const auto& [page, topic] : topics) {
    page->setProperty(kHelpKeyword, QString::fromUtf8(topic));
    for (QWidget* child : page->findChildren<QWidget*>())
      child->setProperty(kHelpKeyword, QString::fromUtf8(topic));
  }
  for (QWidget* group : {static_cast<QWidget*>(ComboBox1->parentWidget()),
                         static_cast<QWidget*>(ComboBox3->parentWidget())}) {
    group->setProperty(kHelpKeyword, QStringLiteral("密匙管理.htm"));
    for (QWidget* child : group->findChildren<QWidget*>())
      child->setProperty(kHelpKeyword, QStringLiteral("密匙管理.htm"));
  }
}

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
  FTestSets.clear();
  LoadCustomKeys();
  created_ = true;
  return true;
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_ && created_) {
    shown_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    FormShow();
  }
}

void TFormMain::FormShow() {
  const std::string config = AppDir() + kToolConfigName;
  if (const auto texts = LoadToolConfig(config)) {
    QCoreApplication::setApplicationName(Q(texts->application_title));
    setWindowTitle(Q(texts->main_form_caption));
    SetLines(Memo4, WelcomeMemoLines(*texts));
  }
  if (const auto languages = ReadLanguageList(AppDir() + kLanguageListName)) {
    const QSignalBlocker block(ComboBox5);
    ComboBox5->clear();
    for (const std::string& line : *languages) ComboBox5->addItem(Q(line));
    if (ComboBox5->count() > 0) ComboBox5->setCurrentIndex(0);
  }
  RefreshKeys();
  auto* watcher = new DeviceWatcher(this);
  connect(watcher, &DeviceWatcher::deviceChanged, this, &TFormMain::WMDeviceChange);
  watcher->Start();
  device_notify_enabled_ = true;
}

void TFormMain::RefreshKeys() {
  const int n = CountKeys(*services_.keys, key_path_);
  if (n > 1) ShowWarning(*services_.prompt, SeveralKeysText(n));
  update();
}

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
  device_refresh_pending_ = false;
  in_device_refresh_ = true;
  RefreshKeys();
  ++device_refresh_count_;
  in_device_refresh_ = false;
  if (device_refresh_pending_) {
    device_refresh_pending_ = false;
    WMDeviceChange();
  }
}

void TFormMain::N6Click() { WMHelpRequest(); }

void TFormMain::N7Click() { close(); }

void TFormMain::WMHelpRequest() {
  QWidget* focused = QApplication::focusWidget();
  const QString keyword =
      focused && isAncestorOf(focused) ? focused->property(kHelpKeyword).toString() : QString();
  ShowHtmlHelp(keyword);
}

void TFormMain::ShowHtmlHelp(const QString& keyword) {
  // The help is a folder of HTML pages, one a topic; no topic opens its first page.
  const QString page = Q(AppDir()) + QStringLiteral("VandHelp/") +
                       (keyword.isEmpty() ? QStringLiteral("index.htm") : keyword);
  if (!services_.open_help(page))
    ShowIoError(page + QStringLiteral("\rHTMLHELP cannot displayed!"));
}

void TFormMain::ShowIoError(const QString& text) {
  services_.prompt->Ask({QCoreApplication::applicationName().toStdString(), text.toStdString(),
                         PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok});
}

void TFormMain::AppMessageDropFiles(const QStringList& files) {
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".EXP")) LabeledEdit1->setText(file);
    LabeledEdit1->selectAll();
  }
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // FormCloseQuery
  if (!BitBtn23->isEnabled()) {
    event->accept();
    return;
  }
  const PromptAnswer answer = services_.prompt->Ask(
      {"警告", "要保存工程文件：“" + Edit14->text().toStdString() + "”所作修改吗？", PromptIcon::Warning,
       PromptButtons::YesNoCancel, PromptAnswer::Yes});
  if (answer == PromptAnswer::Yes) {
    // A failed save keeps the window open with its changes.
    if (BitBtn23Click())
      event->accept();
    else
      event->ignore();
  } else if (answer == PromptAnswer::No) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TFormMain::FormMouseDown(QWidget* sender, const QPoint& at) {
  FDragging = true;
  const QPoint in_window = sender->mapTo(this, at);
  FDragX = in_window.x();
  FDragY = in_window.y();
  return true;
}

void TFormMain::FormMouseMove(const QPoint& in_window) {
  if (FDragging) move(x() - (FDragX - in_window.x()), y() - (FDragY - in_window.y()));
}

void TFormMain::FormMouseUp(const QPoint& in_window) {
  if (!FDragging) return;
  FDragging = false;
  move(x() - (FDragX - in_window.x()), y() - (FDragY - in_window.y()));
}

bool TFormMain::Memo3DragOver(QObject* source, int y) {
  if (source != Panel2 || y <= 30) return false;
  Memo3->setFixedHeight(y);
  return true;
}

bool TFormMain::Memo4DragOver(QObject* source, int y) {
  if (source != Panel2 || Memo4->height() <= 30) return false;
  Memo3->setFixedHeight(Memo3->height() + y);
  return true;
}

bool TFormMain::Panel2DragOver(QObject* source) { return source == Panel2; }

void TFormMain::DragSplitter(const QPoint& global) {
  const QPoint in_memo3 = Memo3->mapFromGlobal(global);
  const QPoint in_memo4 = Memo4->mapFromGlobal(global);
  if (Memo3->rect().contains(in_memo3))
    Memo3DragOver(Panel2, in_memo3.y());
  else if (Memo4->rect().contains(in_memo4))
    Memo4DragOver(Panel2, in_memo4.y());
  else
    Panel2DragOver(Panel2);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabeledEdit1) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData()->hasUrls()) {
        drag->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData()->hasUrls()) {
        QStringList files;
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) files << url.toLocalFile();
        AppMessageDropFiles(files);
        drop->acceptProposedAction();
        return true;
      }
    }
    return QMainWindow::eventFilter(watched, event);
  }
  if (watched == Panel2) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: splitter_dragging_ = true; return true;
      case QEvent::MouseMove:
        if (splitter_dragging_)
          DragSplitter(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: splitter_dragging_ = false; return true;
      default: break;
    }
    return QMainWindow::eventFilter(watched, event);
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool is_page = watched == TabSheet1 || watched == TabSheet4 || watched == TabSheet2 ||
                       watched == TabSheet6 || watched == TabSheet3 || watched == TabSheet5;
  const bool mouse_event = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseMove ||
                           event->type() == QEvent::MouseButtonRelease;
  if (widget && is_page && mouse_event) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) return FormMouseDown(widget, at);
    if (!FDragging) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove)
      FormMouseMove(widget->mapTo(this, at));
    else
      FormMouseUp(widget->mapTo(this, at));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace keytool
