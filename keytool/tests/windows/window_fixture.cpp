/*
 * Builds a main window in a scratch folder and works its controls for the tests, by Qt key, mouse
 * and drop events or, for grid cells and view rows, through the item and selection models. Dialog
 * scripts and file names wait in queues of the fixture and are used up one per request, so a test
 * queues them before the press that needs them. Helpers that look for a control, row or tab end
 * the program with qFatal when it is missing, which keeps a test from going on against the wrong
 * target. The program folder is state of the whole process: the constructor sets it and the
 * destructor clears it, so fixtures must follow one another.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>
#include <cstring>
#include <filesystem>

#include "keytool/app_dir.h"
#include "keytool/custom_key_store.h"
#include "keytool/gbk.h"
#include "keytool/hint_flag.h"
#include "keytool/key_database.h"

namespace keytool::testing {

// registry takes its value from dir, which works because the class declares dir first. The
// databases are prepared here so that AddKey can store keys before Create opens the data.
WindowFixture::WindowFixture() : registry("QORV_REGISTRY_DIR", dir.path()) {
  SetAppDir(dir.path());
  std::string error;
  PrepareCustomKeyDatabase(dir.file(kCustomKeyDbName), error);
  PrepareKeyTimerDatabase(dir.file(kKeyTimerDbName), error);
  StoreHintChoice(false);
}

// The window refers to *data, so it goes first. The scratch folder and the fakes are members and
// outlive this body, so both can still use them while closing.
WindowFixture::~WindowFixture() {
  main.reset();
  data.reset();
  ClearProgramFolders();
}

// key_access and control_factory are read here, so a test that plugs in its own sets them before
// this call. The window is returned even when its Create() fails, but is then not shown.
MainWindow& WindowFixture::Create(bool show) {
  data = std::make_unique<KeytoolData>(prompt);
  data->Open([](const std::string&) { return false; });
  KeytoolServices services;
  services.prompt = &prompt;
  services.controls = control_factory;
  services.keys = key_access;
  services.installer = &installer;
  services.run_dialog = [this](QDialog& dialog) {
    if (dialogs.empty()) return static_cast<int>(QDialog::Rejected);
    // Taken off the queue before it runs, so a dialog opened from within the script gets the next
    // entry, not this one again.
    auto script = std::move(dialogs.front());
    dialogs.pop_front();
    return script(dialog);
  };
  services.save_file_name = [this](QWidget*, const FileDialogRequest& request) {
    save_requests << request;
    // An empty name is what Qt's own file dialog gives on cancel. The request is recorded in
    // either case.
    return save_names.isEmpty() ? QString() : save_names.takeFirst();
  };
  services.open_file_name = [this](QWidget*, const FileDialogRequest& request) {
    open_requests << request;
    return open_names.isEmpty() ? QString() : open_names.takeFirst();
  };
  services.open_help = [this](const QString& page, std::function<void()> not_shown) {
    help_pages << page;
    if (!help_opens) not_shown();
  };
  services.open_notes = [this](const QString& path, std::function<void()> not_shown) {
    opened_notes << path;
    if (!notes_open) not_shown();
    // True even when no viewer opens: that failure is reported through not_shown alone.
    return true;
  };
  main = std::make_unique<MainWindow>(*data, services);
  if (main->Create() && show) main->show();
  return *main;
}

void WindowFixture::AddKey(const std::string& name, const std::string& code1, const std::string& code2) {
  CustomKeyStore store;
  store.Open(dir.file(kCustomKeyDbName));
  store.Append({name, code1, code2});
}

QStringList WindowFixture::Texts() const {
  QStringList texts;
  for (const Prompt& shown : prompt.shown) texts << QString::fromStdString(shown.text);
  return texts;
}

void Press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void Press(const QObject& root, const char* name) { Press(Find<QAbstractButton>(root, name)); }

void Press(const QObject* root, const char* name) { Press(Find<QAbstractButton>(root, name)); }

void DropDown(QComboBox* list) {
  QTest::keyClick(list, Qt::Key_F4);
  QTest::keyClick(list->view(), Qt::Key_Escape);
}

void Choose(QComboBox* list, int row) {
  QTest::keyClick(list, Qt::Key_F4);
  QAbstractItemView* view = list->view();
  // The index is looked up after F4, since dropping down may refill the model. A row that does not
  // exist gives an invalid index, Enter then takes nothing, and the list is still open for the Esc
  // below.
  view->setCurrentIndex(list->model()->index(row, list->modelColumn()));
  QTest::keyClick(view, Qt::Key_Return);
  if (view->isVisible()) QTest::keyClick(view, Qt::Key_Escape);
}

void Choose(QComboBox* list, const QString& text) {
  // Searched before the list drops down, so a list that fills only on dropping needs DropDown
  // first.
  const int row = list->findText(text);
  if (row < 0) qFatal("no row %s in %s", qPrintable(text), qPrintable(list->objectName()));
  Choose(list, row);
}

void Choose(QAbstractItemView* view, int row) {
  view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

namespace {

// Where the keys typed into a field go, and the text it holds.
QWidget* KeyTarget(QWidget* field) {
  if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit()) return list->lineEdit();
  return field;
}

qsizetype TextLength(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text().size();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) return spin->text().size();
  qFatal("%s holds no text to type over", qPrintable(field->objectName()));
}

}  // namespace

// With the cursor at the end each Backspace removes one character. Typing "300" over "16" sends
// End, two Backspaces and three keys, and the field's change handlers run on each text in between.
void Type(QWidget* field, const QString& text) {
  QWidget* target = KeyTarget(field);
  QTest::keyClick(target, Qt::Key_End);
  for (qsizetype n = TextLength(target); n > 0; --n) QTest::keyClick(target, Qt::Key_Backspace);
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(target, c.toLatin1());
    else  // a character typed through an input method: no key of its own
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void Paste(QWidget* field, const QString& text) {
  QWidget* target = KeyTarget(field);
  QGuiApplication::clipboard()->setText(text);
  // Keys as the desktop delivers them: Ctrl with a letter carries its control character.
  QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
  QTest::sendKeyEvent(QTest::Click, target, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
}

void Drop(QWidget* target, const QStringList& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  // The enter event must come first: Qt hands the drop to the widget that accepted the drag.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// The row must already have an item in column 1; EditorWithLines makes later rows by pressing
// Enter.
void EnterLine(QDialog& editor, int row, const QString& text) {
  auto* grid = Find<QTableWidget>(editor, "statementGrid");
  grid->setCurrentCell(row, 1);
  grid->item(row, 1)->setText(text);
}

void PressInGrid(QDialog& editor, Qt::Key key) {
  auto* grid = Find<QTableWidget>(editor, "statementGrid");
  QWidget* cell = grid->indexWidget(grid->currentIndex());
  QTest::keyClick(cell ? cell : grid, key);
}

// Captures by value because the script runs later, from the dialogs queue. It uses show() instead
// of exec(), so no event loop waits for the user. If OK does not accept the dialog, result() stays
// Rejected.
std::function<int(QDialog&)> EditorWithLines(const QString& name, const QStringList& lines) {
  return [=](QDialog& editor) {
    editor.show();
    Type(Find<QLineEdit>(editor, "nameEdit"), name);
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0) PressInGrid(editor, Qt::Key_Return);
      EnterLine(editor, i, lines[i]);
    }
    Press(editor, "okButton");
    editor.hide();
    return editor.result();
  };
}

void WriteSampleLanguage(WindowFixture& f) {
  std::filesystem::create_directory(f.File("L"));
  // The literals here are UTF-8, the files on disk GBK.
  const auto write = [&](const std::string& name, const std::string& text) {
    f.dir.write_file(name, Utf8ToGbk(text));
  };
  write("LanguageSel.ini", "<未选择开发语言>\r\nL\r\nEmpty\r\n");
  std::filesystem::create_directory(f.File("Empty"));
  write("L/FunctionSel.ini", "<未选择函数名>\r\nAdd\r\nUnit\r\n");
  write("L/CodeSnippet.ini", "[Z]\r\nxor=@1^=@2;\r\nlm=rol(@1);\r\nrm=ror(@1);\r\n");
  write("L/Add.txt", "Exp=+\r\nExt=out\r\n@C1=key(@p)\r\n@Va=a\r\n@Vb=b\r\n@end\r\nadd: @1\r\n");
  write("L/Add.des", "加法的说明\r\n第二行\r\n");
  write("L/Unit.txt", "Exp=M\r\nModuleFileName=Unit.c\r\n@end\r\nunit\r\n#Add#\r\n");
  write("L/Unit.des", "单元的说明\r\n");
}

std::unique_ptr<WindowFixture> WindowWithKeyAndSampleLanguage() {
  auto f = std::make_unique<WindowFixture>();
  f->AddKey("alpha", "0123ABCD", "89ABCDEF");
  WriteSampleLanguage(*f);
  f->Create();
  return f;
}

QTabWidget* Tabs(const QWidget& window) { return Find<QTabWidget>(window, "pages"); }

int TabOf(const QWidget& window, const QWidget* page) {
  // A page may sit deeper inside its tab, so the search climbs from the page to the first ancestor
  // that is a tab's own widget.
  QTabWidget* tabs = Tabs(window);
  for (const QWidget* widget = page; widget; widget = widget->parentWidget())
    if (const int tab = tabs->indexOf(const_cast<QWidget*>(widget)); tab >= 0) return tab;
  qFatal("%s is on no tab", qPrintable(page->objectName()));
}

void ClickTab(const QWidget& window, int tab) {
  QTabBar* bar = Tabs(window)->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  if (Tabs(window)->currentIndex() != tab) qFatal("the tab %d did not open", tab);
}

// A page that was never shown has no object to search for, so its tab is found by caption. Names
// and captions must match the classes, namespace included, and the tab texts.
int TabOfPage(const QWidget& window, const char* page_class) {
  static const std::pair<const char*, const char*> captions[] = {
      {"keytool::CodeGeneratorPage", "加密代码生成器"}, {"keytool::ProjectPage", "自定义加密表达式"},
      {"keytool::KeyInfoPage", "写入加密锁"},         {"keytool::ClockKeyPage", "设置时钟锁"},
      {"keytool::TestRunPage", "测试运行"},           {"keytool::UsagePage", "使用说明"}};
  QTabWidget* tabs = Tabs(window);
  for (const auto& [name, caption] : captions)
    if (std::strcmp(name, page_class) == 0)
      for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == QString::fromUtf8(caption)) return tab;
  qFatal("no tab for %s", page_class);
}

// k owns everything; f and sim only point into it and hold until cleanup().
void SimKeyWindowTest::init() {
  k = std::make_unique<SimKeyWindow>();
  f = &k->window;
  sim = &k->sim;
}

// Qt Test calls this after failed functions too, so the process-wide program folder is cleared
// before the next fixture sets its own.
void SimKeyWindowTest::cleanup() { k.reset(); }

// Waits for activation up to Qt's default of five seconds.
bool ShowPageActive(MainWindow& window, QWidget* page) {
  ClickTab(window, TabOf(window, page));
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace keytool::testing
