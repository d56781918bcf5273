// A main window over fakes: scratch program folder with fresh databases, scripted message
// boxes and dialogs, fake controls and keys.
#pragma once
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTabWidget>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>

#include "fake_controls.h"
#include "keytool/dll_list.h"
#include "keytool/qorv_key_access.h"
#include "keytool_data.h"
#include "main_window.h"
#include "pages/clock_key_page.h"
#include "pages/code_generator_page.h"
#include "pages/key_info_page.h"
#include "pages/project_page.h"
#include "pages/test_run_page.h"
#include "pages/usage_page.h"
#include "services.h"
#include "spin_edit.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;

namespace keytool::testing {

class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();

  // Creates the databases and the main window (Create); shows it when asked.
  MainWindow& Create(bool show = true);
  // Stores a custom key directly.
  void AddKey(const std::string& name, const std::string& code1, const std::string& code2);
  // The texts of the message boxes shown so far.
  QStringList Texts() const;
  std::string File(const std::string& name) const { return dir.file(name); }

  testsupport::ScratchDir dir;
  testsupport::ScopedEnv registry;
  ScriptedPrompt prompt;
  FakeControlFactory controls;
  // The controls the window creates: the fakes unless a test plugs in others.
  ControlFactory* control_factory = &controls;
  FakeKeys keys;
  // The user keys the window reaches: the fake unless a test plugs in others.
  KeyAccess* key_access = &keys;
  SystemLibraryInstaller installer;
  // Each modal dialog takes the next script; without one it is cancelled.
  std::deque<std::function<int(QDialog&)>> dialogs;
  QStringList save_names;
  QList<FileDialogRequest> save_requests;
  QStringList open_names;
  QList<FileDialogRequest> open_requests;
  QStringList help_pages;
  QStringList opened_notes;
  bool help_opens = true;  // false: no browser can show the help
  bool notes_open = true;  // false: no viewer can show usage notes
  std::unique_ptr<KeytoolData> data;
  std::unique_ptr<MainWindow> main;
};

// The descendant of root with the object name; the test program stops when there is none.
template <class T>
T* Find(const QObject* root, const char* name) {
  T* found = root->findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no %s named %s", T::staticMetaObject.className(), name);
  return found;
}
template <class T>
T* Find(const QObject& root, const char* name) {
  return Find<T>(&root, name);
}

// The controls as a user reaches them. Each stops the test program when the control is not
// there.
// Clicks the button (or check box) with the mouse; a disabled one does nothing.
void Press(QAbstractButton* button);
void Press(const QObject& root, const char* name);
void Press(const QObject* root, const char* name);
// Drops the list down (which may fill it) and closes it again with Esc.
void DropDown(QComboBox* list);
// Chooses the row of a drop-down list: the list drops down (which may fill it), the row is
// taken with Enter; the list closes with Esc when it has no such row.
void Choose(QComboBox* list, int row);
void Choose(QComboBox* list, const QString& text);
// Selects the row of a list or tree view, as a click on it does.
void Choose(QAbstractItemView* view, int row);
// Erases the field's text with Backspace and types the text key by key (a line edit, a
// spin field, an editable drop-down list).
void Type(QWidget* field, const QString& text);
// Pastes the text with Ctrl+V over what Ctrl+A selected (at the cursor in a field that
// takes no Ctrl+A).
void Paste(QWidget* field, const QString& text);
// Drags the files from a file manager and drops them on the target.
void Drop(QWidget* target, const QStringList& files);

// The window's tabs, one for each page.
QTabWidget* Tabs(const QWidget& window);
// The tab that holds the page (a page is built on its tab when first shown).
int TabOf(const QWidget& window, const QWidget* page);
// Clicks the tab, as a user opens a page.
void ClickTab(const QWidget& window, int tab);
// The tab of the page class, by its caption.
int TabOfPage(const QWidget& window, const char* page_class);

// The window's page of that class. A page that was never shown is opened by a click on its
// tab first, as a user reaches it.
template <class P>
P* Page(const QWidget& window) {
  P* page = window.findChild<P*>();
  if (!page) {
    ClickTab(window, TabOfPage(window, P::staticMetaObject.className()));
    page = window.findChild<P*>();
  }
  if (!page) qFatal("no page %s", P::staticMetaObject.className());
  return page;
}
// Opens the page by a click on its tab and gives it.
template <class P>
P* ShowPage(const QWidget& window) {
  P* page = Page<P>(window);
  ClickTab(window, TabOf(window, page));
  return page;
}

// A language folder "L" beside the program, listed with the folder "Empty" (which has no
// function list): the compiled function "Add" (saved as ".out") with its notes, and the
// module "Unit" of it, with its notes.
void WriteSampleLanguage(WindowFixture& f);
// A window created over the custom key "alpha" (0123ABCD-89ABCDEF) and the sample language.
std::unique_ptr<WindowFixture> WindowWithKeyAndSampleLanguage();

// The set editor's grid: line row becomes the current one and takes the text, as an edit of
// its cell does.
void EnterLine(QDialog& editor, int row, const QString& text);
// Presses the key where the user types in the set editor's grid: in the cell being edited,
// else on the grid.
void PressInGrid(QDialog& editor, Qt::Key key);
// An editor script: the name typed, the lines entered (Enter between them), then OK.
std::function<int(QDialog&)> EditorWithLines(const QString& name, const QStringList& lines);

// Shows the page of the main window and makes the window active, so that typed keys and
// focus changes reach it as they reach a user's window. False when it never becomes active.
[[nodiscard]] bool ShowPageActive(MainWindow& window, QWidget* page);

// A main window over simulated keys that it reaches through the key-access library, with
// a private folder for the key locks.
struct SimKeyWindow {
  SimKeyWindow() { window.key_access = &keys; }
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  testsupport::SimKeys sim;
  QorvKeyAccess keys;
  WindowFixture window;
};

// A Qt Test class whose test functions (private slots of the subclass) each run on a fresh
// SimKeyWindow: f is its window fixture, sim its simulated keys.
class SimKeyWindowTest : public QObject {
  Q_OBJECT
 protected slots:
  void init();
  void cleanup();

 protected:
  std::unique_ptr<SimKeyWindow> k;
  WindowFixture* f = nullptr;
  testsupport::SimKeys* sim = nullptr;
};

}  // namespace keytool::testing
