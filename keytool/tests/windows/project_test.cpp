// Editing sets in the grid, and new, save and compile of a project on the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "keytool/hint_flag.h"
#include "keytool/project_file.h"
#include "pages/project_choice.h"
#include "project_file_warning_dialog.h"
#include "set_editor_dialog.h"
#include "window_fixture.h"

using keytool::CodeGeneratorPage;
using keytool::ProjectPage;
using keytool::TestRunPage;
using keytool::testing::Choose;
using keytool::testing::EnterLine;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::Press;
using keytool::testing::PressInGrid;
using keytool::testing::Type;

using keytool::PromptAnswer;
using keytool::SetEditorDialog;

namespace {

QTableWidget* Grid(const SetEditorDialog& editor) { return Find<QTableWidget>(editor, "statementGrid"); }
QPlainTextEdit* Messages(const SetEditorDialog& editor) { return Find<QPlainTextEdit>(editor, "messageList"); }

// The statements of the grid's lines, as they stand in its cells.
QStringList Lines(const SetEditorDialog& editor) {
  // Column 0 holds the line number and column 1 the statement. A cell without an item counts as an
  // empty line, so the list has one entry for each row.
  QStringList lines;
  for (int r = 0; r < Grid(editor)->rowCount(); ++r) {
    const QTableWidgetItem* item = Grid(editor)->item(r, 1);
    lines << (item ? item->text() : QString());
  }
  return lines;
}

// Shows the editor, active, and clicks the value cell of line row, which opens its editor.
bool ShowAndClickLine(SetEditorDialog& editor, int row) {
  // False means that the window did not become active in time; without that the opened cell editor
  // would not get the keyboard. The click goes to the viewport because the cell's rectangle is
  // given in its coordinates.
  editor.show();
  if (!QTest::qWaitForWindowActive(&editor)) return false;
  QTableWidget* grid = Grid(editor);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
  return true;
}

// Statements(3) is "a=b+0,a=b+1,a=b+2": n different statements joined as a project stores them, so
// that a set can be built to a wanted length.
QString Statements(int n) {
  QStringList list;
  for (int i = 0; i < n; ++i) list << QString("a=b+%1").arg(i);
  return list.join(',');
}

}  // namespace

// The tests named editor... run the set editor alone on a fake compiler. The others drive the main
// window, where dialogs are answered from the fixture's queues: save_names and open_names for
// files, dialogs for the program's own windows, prompt.answers for questions. An answer has to be
// queued before the press that uses it, in the order in which the questions come.
class ProjectTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    f = std::make_unique<keytool::testing::WindowFixture>();
    // The key is added before any window is created. The compile tests choose it as entry 1 of the
    // key list, and its two codes are the ones that the compiled bytes are expected to carry.
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
  }
  void cleanup() { f.reset(); }

  void editorJoinsCheckedLinesInLowerCase() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler);
    editor.show();
    // A set needs a name: OK stays disabled until one is typed.
    QVERIFY(!Find<QPushButton>(editor, "okButton")->isEnabled());
    Type(Find<QLineEdit>(editor, "nameEdit"), "sum");
    QVERIFY(Find<QPushButton>(editor, "okButton")->isEnabled());
    EnterLine(editor, 0, "A = B + C");
    // Return on the last line adds the next one, numbered 2, which the following EnterLine fills.
    PressInGrid(editor, Qt::Key_Return);
    EnterLine(editor, 1, "d=5");
    QCOMPARE(Grid(editor)->rowCount(), 2);
    QCOMPARE(Grid(editor)->item(1, 0)->text(), QString("2"));
    Press(editor, "okButton");
    QVERIFY(editor.Result());
    QCOMPARE(editor.Result()->name, QString("sum"));
    // Blanks go, letters become small and the lines are joined with commas: "A = B + C" and "d=5"
    // give "a=b+c,d=5".
    QCOMPARE(editor.Result()->expressions, QString("a=b+c,d=5"));
  }

  void editorListsEveryFailingLineAndStaysOpen() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {{}, {}, {"a=b", "a=256", "a=1+2"}});
    editor.show();
    Type(Find<QLineEdit>(editor, "nameEdit"), "x");
    // An editor without changes closes on OK and checks nothing to the end, so one good line is
    // changed first to make OK go through the lines.
    EnterLine(editor, 0, "a=c");
    QVERIFY(!Messages(editor)->isVisible());
    Press(editor, "okButton");
    QVERIFY(!editor.Result());
    QVERIFY(editor.isVisible());
    // Both bad lines are reported in one go: 256 is above 255, and 1+2 has constants on both
    // sides. The first line is valid and gets no message.
    QCOMPARE(Messages(editor)->toPlainText(),
             QString("第2行语法错误,原因：数值不在0-255之间\n第3行语法错误,原因：表达式左边不能均为常量"));
    // The grid shrinks to make room for the message pane, which was hidden until now.
    QCOMPARE(Grid(editor)->height(), SetEditorDialog::kGridShort);
    QVERIFY(Messages(editor)->isVisible());
  }

  void editorKeysInsertAndDeleteLines() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {{}, {}, {"a=1", "a=2", "a=3"}});
    editor.show();
    Grid(editor)->setCurrentCell(1, 1);
    PressInGrid(editor, Qt::Key_Return);
    QCOMPARE(Lines(editor), QStringList({"a=1", "a=2", "", "a=3"}));
    QCOMPARE(Grid(editor)->item(3, 0)->text(), QString("4"));
    QCOMPARE(Grid(editor)->currentRow(), 2);
    // On an empty line Backspace removes the line and goes back to the one before it, row 1.
    PressInGrid(editor, Qt::Key_Backspace);
    QCOMPARE(Lines(editor), QStringList({"a=1", "a=2", "a=3"}));
    QCOMPARE(Grid(editor)->currentRow(), 1);
    PressInGrid(editor, Qt::Key_Backspace);  // not empty: a character of the line goes, the line stays
    QCOMPARE(Grid(editor)->rowCount(), 3);
    QCOMPARE(Grid(editor)->currentRow(), 1);

    // The last remaining line is never deleted, even when it is empty, so the grid keeps a line to
    // type in.
    SetEditorDialog single(compiler);
    single.show();
    PressInGrid(single, Qt::Key_Backspace);  // the only line
    QCOMPARE(Lines(single), QStringList({""}));
  }

  void editorWithoutChangesAcceptsNothing() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {"kept", {}, {"a=b"}});
    editor.show();
    Press(editor, "okButton");
    // OK closes the editor, but without a result, so the caller can tell that there is nothing to
    // take over.
    QVERIFY(!editor.Result());
    QVERIFY(!editor.isVisible());
  }

  void editorTidyStripsBlanksAndCommas() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {{}, {}, {" A = B ,+ C", " , "}});
    editor.show();
    Press(editor, "tidyButton");
    // Blanks and commas go but capitals stay; they become small only when OK joins the lines. A
    // line left empty keeps its place in the grid.
    QCOMPARE(Lines(editor), QStringList({"A=B+C", ""}));
    QCOMPARE(Grid(editor)->height(), SetEditorDialog::kGridTall);
  }

  void editorTakesKeysTypedRightAfterACellIsClicked() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    // The focus starts in the name field, so the click alone has to move it into the cell.
    Find<QLineEdit>(editor, "nameEdit")->setFocus();
    QTest::keyClicks(Find<QLineEdit>(editor, "nameEdit"), "sum");
    QTableWidget* grid = Grid(editor);
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The keys go to whatever widget has the focus, as with a real keyboard, and not to a widget
    // that the test picks; a click that opened no cell editor would show up here.
    QTest::keyClicks(QApplication::focusWidget(), "a=b+c");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Lines(editor), QStringList({"a=b+c", ""}));
  }

  void editorBackspaceDeletesALineJustErasedInItsCell() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {{}, {}, {"a=1", "a=2"}});
    QVERIFY(ShowAndClickLine(editor, 1));
    QTableWidget* grid = Grid(editor);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The cell's editor must be a child of the grid; otherwise the click opened nothing and the
    // keys below would test some other field.
    QVERIFY(cell && grid->isAncestorOf(cell));
    QTest::keyClick(cell, Qt::Key_End);
    // Three presses erase the three characters of a=2. The fourth one finds the cell empty and
    // deletes the line, although the erased text was never committed to the grid.
    for (int i = 0; i < 3; ++i) QTest::keyClick(cell, Qt::Key_Backspace);
    QCOMPARE(cell->text(), QString());
    QTest::keyClick(cell, Qt::Key_Backspace);
    QCOMPARE(Lines(editor), QStringList({"a=1"}));
    QCOMPARE(grid->currentRow(), 0);
  }

  void editorOpensAndAddsLinesWithoutWarnings() {
    // Qt prints this warning when a view is asked to edit a cell that it cannot edit at that
    // moment. Here it fails the test, so opening, adding and deleting lines must each leave the
    // view in a state that allows editing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editing failed")));
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler, {{}, {}, {"a=1", "a=2"}});
    QVERIFY(ShowAndClickLine(editor, 1));
    PressInGrid(editor, Qt::Key_Return);
    QCOMPARE(Lines(editor), QStringList({"a=1", "a=2", ""}));
    PressInGrid(editor, Qt::Key_Backspace);
    QCOMPARE(Lines(editor), QStringList({"a=1", "a=2"}));
  }

  void editorClosesOnOneEscapeAlsoWhileACellIsEdited() {
    keytool::testing::FakeCompiler compiler;
    SetEditorDialog editor(compiler);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTableWidget* grid = Grid(editor);
    // The cell is opened by the program and its editor takes the focus; the check below makes sure
    // of that before Escape is sent.
    grid->editItem(grid->item(0, 1));
    QWidget* cell_editor = QApplication::focusWidget();
    QVERIFY(cell_editor && grid->isAncestorOf(cell_editor));
    QTest::keyClicks(cell_editor, "a=b");
    // By default Escape in a cell ends just the cell's editing and a second one would be needed
    // for the dialog. Here one press must do both, and the typed a=b is dropped.
    QTest::keyClick(cell_editor, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QVERIFY(!editor.Result());
  }

  void editorMessagesStartAtTheFirstAndFitTheirPane() {
    keytool::testing::FakeCompiler compiler;
    QStringList lines;
    // Eleven bad lines and an empty twelfth are given; typing the same bad statement into the
    // twelfth is also the change without which OK would check nothing.
    for (int i = 0; i < 11; ++i) lines << "a=b+300";
    SetEditorDialog editor(compiler, {{}, {}, lines + QStringList{QString()}});
    editor.show();
    Type(Find<QLineEdit>(editor, "nameEdit"), "x");
    EnterLine(editor, 11, "a=b+300");
    Press(editor, "okButton");
    QCOMPARE(Messages(editor)->document()->blockCount(), 12);
    // After twelve messages the pane must be back at the top, so that the first error is the one
    // in view.
    QCOMPARE(Messages(editor)->verticalScrollBar()->value(), 0);
    // This is the message for the last line, the widest since its number has two digits. The pane
    // must be at least as wide, so that it does not have to wrap.
    const QString longest = "第12行语法错误,原因：运算符后数值不在0-255之间或是无效整数";
    QVERIFY(Messages(editor)->viewport()->width() >= Messages(editor)->fontMetrics().horizontalAdvance(longest));
  }

  void remarksCarryTheSystemsDateAndTimeWithoutAZone() {
    // The hour has one digit and the minute two, so a leading zero added to the hour would be
    // noticed.
    const QDateTime at(QDate(2026, 12, 17), QTime(6, 16, 7));
    QCOMPARE(keytool::SystemTimeText(QLocale(QLocale::Chinese, QLocale::China), at), QString("2026/12/17 6:16:07"));
    QCOMPARE(keytool::SystemTimeText(QLocale::c(), at), QString("2026/12/17 6:16:07"));
    // The order of the date, the two-digit year and the AM come from the locale and not from a
    // fixed pattern.
    QCOMPARE(keytool::SystemTimeText(QLocale(QLocale::English, QLocale::UnitedStates), at),
             QString("12/17/26 6:16:07 AM"));
  }

  void aProjectThatCannotBeCreatedIsReportedInChinese() {
    auto& w = f->Create();
    // The folder missing does not exist, so the file cannot be created there. The message names
    // the full file with the .zpr that was added, and the page stays without a project.
    f->save_names << QString::fromStdString(f->File("missing/demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    QCOMPARE(f->Texts().last(), QString::fromStdString("无法创建文件“" + f->File("missing/demo.zpr") + "”！"));
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "projectFileEdit")->text(),
             QString("请新建或打开一工程文件，再进行操作!"));
  }

  void addModifyAndDeleteSets() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "projectFileEdit")->text(),
             QString::fromStdString(f->File("demo.zpr")));
    // The compiled file is created along with the project file, before anything has been compiled.
    QVERIFY(QFile::exists(QString::fromStdString(f->File("demo.Exp"))));
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "addSetButton")->isEnabled());
    // A new project is already on the disk, so there is nothing to save yet.
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());

    f->dialogs.push_back(keytool::testing::EditorWithLines("first", {"a=b+c", "d=5"}));
    Press(Page<ProjectPage>(w), "addSetButton");
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItemCount(), 1);
    QTreeWidgetItem* item = Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0);
    QCOMPARE(item->text(0), QString("first"));
    // Column 4 holds the statements and column 5 the flag, which is f for a set that has not been
    // compiled.
    QCOMPARE(item->text(4), QString("a=b+c,d=5"));
    QCOMPARE(item->text(5), QString("f"));
    QVERIFY(Page<ProjectPage>(w)->Project().Modified());
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
    QCOMPARE(Find<QPlainTextEdit>(Page<ProjectPage>(w), "expressionsView")->toPlainText(), QString("a=b+c,d=5"));

    f->dialogs.push_back([](QDialog& dialog) {
      auto& editor = dynamic_cast<SetEditorDialog&>(dialog);
      editor.show();
      // The dialog must be the one for modifying and must hold the set's lines. If not, 0 is
      // returned, as by a cancelled dialog, and the comparison after the press fails because the
      // set is unchanged.
      if (editor.windowTitle() != "修改指令集" || Lines(editor) != QStringList({"a=b+c", "d=5"})) return 0;
      EnterLine(editor, 1, "d=6");
      Press(editor, "okButton");
      return editor.result();
    });
    Press(Page<ProjectPage>(w), "modifySetButton");
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0)->text(4), QString("a=b+c,d=6"));

    Press(Page<ProjectPage>(w), "saveButton");
    QVERIFY(!Page<ProjectPage>(w)->Project().Modified());  // saved
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
    // The file is read back with the program's own reader, which shows that the saved set is the
    // modified one and not the first version.
    const auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QVERIFY(records.has_value());
    QCOMPARE(records->size(), std::size_t{1});
    QCOMPARE((*records)[0].expressions, std::string("a=b+c,d=6"));

    // Deleting asks first. The set then leaves the list but not the file, so the project counts as
    // modified again and can be saved.
    f->prompt.answers = {PromptAnswer::Yes};
    Press(Page<ProjectPage>(w), "deleteSetButton");
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItemCount(), 0);
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
  }

  void aLoadedProjectStartsWithNothingSelected() {
    // Both files hold the same three sets, so a selection left over from the first would still fit
    // a row of the second and would not go unnoticed by chance.
    const std::vector<keytool::InstructionSetRecord> sets = {
        {"a", "a=1", "", "", "", "f"}, {"b", "a=2", "", "", "", "f"}, {"c", "a=3", "", "", "", "f"}};
    keytool::WriteProjectFile(f->File("one.zpr"), sets);
    keytool::WriteProjectFile(f->File("two.zpr"), sets);
    auto& w = f->Create();
    keytool::ProjectPage* page = Page<ProjectPage>(w);
    const QString two = QString::fromStdString(f->File("two.zpr"));
    // The project page can be given a project in two ways, by its own button or from the generator
    // page's view button; both have to clear the selection.
    const std::pair<const char*, std::function<void()>> loads[] = {
        {"open",
         [&] {
           f->open_names << two;
           Press(Page<ProjectPage>(w), "openProjectButton");
         }},
        {"view from the generator",
         [&] {
           f->open_names << two;
           Press(Page<CodeGeneratorPage>(w), "openProjectButton");
           Press(Page<CodeGeneratorPage>(w), "viewProjectButton");
         }},
    };
    for (const auto& [way, load] : loads) {
      f->open_names << QString::fromStdString(f->File("one.zpr"));
      Press(Page<ProjectPage>(w), "openProjectButton");
      // The third set is selected first, so that there is something for the load to clear. The
      // enabled delete button confirms it.
      Choose(Find<QTreeWidget>(page, "setList"), 2);
      QVERIFY(Find<QPushButton>(page, "deleteSetButton")->isEnabled());
      load();
      QCOMPARE(Find<QLineEdit>(page, "projectFileEdit")->text(), two);
      // The name of the way is passed as the message, so a failure says which of the two loads
      // caused it.
      QVERIFY2(Find<QTreeWidget>(page, "setList")->selectedItems().isEmpty(), way);
      QVERIFY2(Find<QPlainTextEdit>(page, "expressionsView")->toPlainText().isEmpty(), way);
      QVERIFY2(!Find<QPushButton>(page, "deleteSetButton")->isEnabled() &&
                   !Find<QPushButton>(page, "modifySetButton")->isEnabled(),
               way);
    }
  }

  void fileDialogsOpenBesideTheProject() {
    std::filesystem::create_directories(f->File("sub"));
    std::filesystem::create_directories(f->File("other"));
    keytool::WriteProjectFile(f->File("sub/one.zpr"), {});
    f->dir.write_file("other/x.Exp", std::string(16, '\0'));
    const QString sub = QString::fromStdString(f->File("sub"));
    auto& w = f->Create();
    // One name is queued for the first press. The later presses of this page's buttons are there
    // for the folder that the dialog is asked to open in, so the project stays sub/one.zpr.
    f->open_names << sub + "/one.zpr";
    Press(Page<ProjectPage>(w), "openProjectButton");
    QCOMPARE(f->open_requests.last().folder, QString());  // no project yet: the current folder
    Press(Page<ProjectPage>(w), "openProjectButton");
    QCOMPARE(f->open_requests.last().folder, sub);
    Press(Page<ProjectPage>(w), "newProjectButton");
    QCOMPARE(f->save_requests.last().folder, sub);
    Press(Page<TestRunPage>(w), "browseButton");  // compiled files lie beside their project
    QCOMPARE(f->open_requests.last().folder, sub);
    // A file named in the field comes before the project: the dialog then opens in other, although
    // the project still lies in sub.
    Type(Find<QLineEdit>(Page<TestRunPage>(w), "compiledFileEdit"), QString::fromStdString(f->File("other/x.Exp")));
    Press(Page<TestRunPage>(w), "browseButton");  // or where the named one lies
    QCOMPARE(f->open_requests.last().folder, QString::fromStdString(f->File("other")));

    // The generator page beside its own project.
    f->open_names << sub + "/one.zpr";
    Press(Page<CodeGeneratorPage>(w), "openProjectButton");
    // The first press opens the generator page's project, and the second one shows that its dialog
    // now starts in that project's folder.
    Press(Page<CodeGeneratorPage>(w), "openProjectButton");
    QCOMPARE(f->open_requests.last().folder, sub);
    Press(Page<CodeGeneratorPage>(w), "newProjectButton");
    QCOMPARE(f->save_requests.last().folder, sub);
  }

  void renamingASetMarksTheProjectButKeepsItsCheckBox() {
    // The fields of a record are name, statements, position, length, remark and flag, so this is a
    // compiled set of 16 bytes at position 0.
    keytool::WriteProjectFile(f->File("old.zpr"), {{"a", "a=b", "0", "16", "", "t"}});
    auto& w = f->Create();
    f->open_names << QString::fromStdString(f->File("old.zpr"));
    Press(Page<ProjectPage>(w), "openProjectButton");
    QTreeWidgetItem* item = Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0);
    // Renaming reaches the list as a change of the item, and so does ticking its box. The box is
    // ticked first to show that the rename leaves it alone while it still marks the project as
    // modified.
    item->setCheckState(0, Qt::Checked);
    Choose(Find<QTreeWidget>(Page<ProjectPage>(w), "setList"), 0);
    QVERIFY(Find<QAction>(Page<ProjectPage>(w), "renameAction")->isEnabled());
    Find<QAction>(Page<ProjectPage>(w), "renameAction")->trigger();
    // The line edit that Qt opens for renaming is a child of the list's viewport and not of the
    // list itself.
    auto* editor = Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the edit queued
    QCOMPARE(item->text(0), QString("renamed"));
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
    QCOMPARE(item->checkState(0), Qt::Checked);
  }

  // A set's name and remark that are shown and kept unchanged, by a rename or a modification,
  // keep their bytes, also those that show as U+FFFD.
  void unchangedNamesAndRemarksKeepTheirBytes() {
    // C3 FB is 名, FF is shown as U+F8F5, and 81 stands at the end without a second byte and is
    // shown as U+FFFD. From U+FFFD the byte cannot be worked out again, so an unchanged name has
    // to be kept as bytes and not converted back from its text.
    const std::string name = "\xC3\xFB\xFF\x81";  // 名, U+F8F5 and a lead byte without its trail byte
    // The literal is split because the 0 would otherwise be read as part of the hexadecimal
    // escape.
    const std::string remark = "\x81" "0\x80";
    keytool::WriteProjectFile(f->File("old.zpr"), {{name, "a=b", "", "", remark, "f"}});
    auto& w = f->Create();
    ProjectPage* page = Page<ProjectPage>(w);
    f->open_names << QString::fromStdString(f->File("old.zpr"));
    Press(page, "openProjectButton");
    QTreeWidgetItem* item = Find<QTreeWidget>(page, "setList")->topLevelItem(0);
    QCOMPARE(item->text(0), QString("名\uF8F5\uFFFD"));
    Choose(Find<QTreeWidget>(page, "setList"), 0);
    Find<QAction>(page, "renameAction")->trigger();
    auto* editor = Find<QTreeWidget>(page, "setList")->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Return without typing commits the text as it was shown, which must not count as a new name.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the edit queued
    QCOMPARE(page->Project().Sets().at(0).record.name, name);

    f->dialogs.push_back([](QDialog& dialog) {
      auto& editor = dynamic_cast<SetEditorDialog&>(dialog);
      editor.show();
      // Only the statement changes. The name and the remark go through the editor as text, and the
      // file must still get their first bytes.
      EnterLine(editor, 0, "a=c");
      Press(editor, "okButton");
      return editor.result();
    });
    Press(page, "modifySetButton");
    Press(page, "saveButton");
    const auto records = keytool::ReadProjectFile(f->File("old.zpr"));
    QVERIFY(records.has_value());
    QCOMPARE(records->at(0).expressions, std::string("a=c"));
    QCOMPARE(records->at(0).name, name);
    QCOMPARE(records->at(0).remark, remark);
  }

  void compileWritesTheCompiledFileByteForByte() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    // A statement takes two bytes and a set is filled up to whole blocks of 16: 3 statements take
    // 6 bytes and so 16, 9 take 18 and so 32, 16 take exactly 32.
    const QString sets[] = {Statements(3), Statements(9), Statements(16)};
    for (const QString& set : sets) {
      f->dialogs.push_back(keytool::testing::EditorWithLines("set", set.split(',')));
      Press(Page<ProjectPage>(w), "addSetButton");
    }
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItemCount(), 3);
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, right key
    Press(Page<ProjectPage>(w), "compileButton");

    // The expected file is the three compiled sets one after the other, under alpha's two codes,
    // with nothing before, between or after them: 16 + 32 + 32 = 80.
    std::string expected;
    for (const QString& set : sets)
      expected += keytool::testing::FakeCompiledSet(set.toStdString(), "0123ABCD", "89ABCDEF");
    QCOMPARE(expected.size(), std::size_t{80});
    QCOMPARE(f->dir.read_file("demo.Exp"), expected);
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
    // Each set starts where the one before it ends: 0, then 0 + 16 = 16, then 16 + 32 = 48.
    const QString positions[] = {"0", "16", "48"};
    const QString lengths[] = {"16", "32", "32"};
    for (int i = 0; i < 3; ++i) {
      QTreeWidgetItem* item = Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(i);
      QCOMPARE(item->text(1), positions[i]);
      QCOMPARE(item->text(2), lengths[i]);
      QCOMPARE(item->text(5), QString("t"));
      QCOMPARE(item->checkState(0), Qt::Checked);
    }
    // Position, length and flag are written to the project file by the compile itself, so the save
    // button is disabled afterwards.
    const auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QCOMPARE(records->at(2).position, std::string("48"));
    QCOMPARE(records->at(2).flag, std::string("t"));
    QVERIFY(!Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
  }

  void aFailingSetLeavesBothFilesAsTheyWere() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    // A good set is compiled first, so that both files have contents that the failing compile
    // could damage.
    f->dialogs.push_back(keytool::testing::EditorWithLines("good", {"a=b"}));
    Press(Page<ProjectPage>(w), "addSetButton");
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Press(Page<ProjectPage>(w), "compileButton");
    const std::string compiled = f->dir.read_file("demo.Exp");
    QCOMPARE(compiled.size(), std::size_t{16});

    // A set that the master key refuses, which the editor would never let through.
    auto records = *keytool::ReadProjectFile(f->File("demo.zpr"));
    records.push_back({"bad", "a=b,fail=1", "", "", "", "f"});
    QVERIFY(keytool::WriteProjectFile(f->File("demo.zpr"), records));
    f->open_names << QString::fromStdString(f->File("demo.zpr"));
    Press(Page<ProjectPage>(w), "openProjectButton");
    // The set compiled before makes the program ask about recompiling, so a second answer follows
    // the one about the key.
    f->prompt.answers = {PromptAnswer::Ok, PromptAnswer::Yes};  // the right key, recompile
    Press(Page<ProjectPage>(w), "compileButton");
    // The line number counts within the set: fail=1 is the second statement of "a=b,fail=1".
    QCOMPARE(f->Texts().last(), QString("第2行不能通过编译，原因：其它错误。"));
    // The good set comes first and compiles, yet its new bytes must not reach the file, because a
    // later set failed.
    QCOMPARE(f->dir.read_file("demo.Exp"), compiled);
    QCOMPARE(keytool::ReadProjectFile(f->File("demo.zpr"))->size(), std::size_t{2});
    // The boxes are ticked after a successful compile, so an unticked one shows that the failed
    // run marked nothing, while the flags stay t and f as loaded.
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0)->text(5), QString("t"));
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(1)->text(5), QString("f"));
  }

  // Compiling again gives the compiled sets new bytes, which breaks the file checks of code
  // already generated for them: keytool says so first and goes on only on Yes.
  void recompilingAProjectWithCompiledSetsAsksFirst() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    f->dialogs.push_back(keytool::testing::EditorWithLines("one", {"a=b"}));
    Press(Page<ProjectPage>(w), "addSetButton");
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, right key: no question yet
    Press(Page<ProjectPage>(w), "compileButton");
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
    const std::string compiled = f->dir.read_file("demo.Exp");
    QCOMPARE(compiled.size(), std::size_t{16});

    const std::string question = "加密文件：“" + f->File("demo.Exp") +
                                 "”中已有编译好的指令集。重新编译后这些指令集的字节都会改变，"
                                 "为它们生成的、检查加密文件是否被改动的代码必须重新生成！\r\r要继续编译吗？";
    // No comes first, so that the compiled file can be compared while it still holds the first
    // result. Yes comes last, since the final message is checked after the loop.
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
      f->prompt.answers = {PromptAnswer::Ok, answer};
      f->prompt.shown.clear();
      Press(Page<ProjectPage>(w), "compileButton");
      // Both runs show the question about the key and then the warning. Yes adds the message that
      // the compile is done, which makes three instead of two.
      QCOMPARE(f->prompt.shown.size(), std::size_t(answer == PromptAnswer::Yes ? 3 : 2));
      const keytool::Prompt& asked = f->prompt.shown[1];
      QCOMPARE(asked.caption, std::string("警告"));
      QCOMPARE(asked.text, question);
      QCOMPARE(asked.icon, keytool::PromptIcon::Warning);
      QCOMPARE(asked.buttons, keytool::PromptButtons::YesNo);
      // With No as the default, pressing Enter without reading keeps the compiled file.
      QCOMPARE(asked.default_answer, PromptAnswer::No);
      if (answer == PromptAnswer::No) QCOMPARE(f->dir.read_file("demo.Exp"), compiled);
    }
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
  }

  void compilingNeedsAMasterKeyAndAProject() {
    // No project is open either, yet the first message is about the missing master key, so the key
    // is checked before the project.
    f->controls.master_key_present = false;
    auto& w = f->Create();
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    Press(Page<ProjectPage>(w), "compileButton");
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现主锁，无法完成下面操作！返回码：-10192"));
    f->controls.master_key_present = true;
    Press(Page<ProjectPage>(w), "compileButton");
    QCOMPARE(f->Texts().last(), QString("请新建或打开一工程文件，再进行操作!"));
    // Each attempt ends with its first message; no question about the key was asked in either.
    QCOMPARE(f->prompt.shown.size(), std::size_t{2});
  }

  void aFailedSaveKeepsTheModifiedMarkAndSaysSo() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(Page<ProjectPage>(w), "newProjectButton");
    f->dialogs.push_back(keytool::testing::EditorWithLines("one", {"a=b"}));
    Press(Page<ProjectPage>(w), "addSetButton");
    std::filesystem::remove(f->File("demo.zpr"));
    // A folder with the file's name makes writing fail whatever rights the test runs with, which a
    // read-only file would not do for an administrator.
    std::filesystem::create_directory(f->File("demo.zpr"));
    Press(Page<ProjectPage>(w), "saveButton");
    QVERIFY(Page<ProjectPage>(w)->Project().Modified());
    QVERIFY(Find<QPushButton>(Page<ProjectPage>(w), "saveButton")->isEnabled());
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("操作文件出错，不能保存到文件：" + f->File("demo.zpr")));

    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), 1);
    f->prompt.answers = {PromptAnswer::Yes};
    const auto shown = f->prompt.shown.size();
    Press(Page<ProjectPage>(w), "compileButton");  // the save before compiling fails: no compile
    // The two prompts are the question about saving and the message that the save failed. The
    // question about the key does not follow, since the compile stops there.
    QCOMPARE(f->prompt.shown.size(), shown + 2);
    QVERIFY(!f->Texts().contains("已完成编译操作！"));
  }

  void openingAProjectShowsTheWarningOnce() {
    // The choice is stored outside the window, so it is switched on first; an earlier run that hid
    // the warning would otherwise keep it from appearing.
    keytool::StoreHintChoice(true);
    keytool::WriteProjectFile(f->File("old.zpr"), {{"a", "a=b", "0", "16", "", "t"}});
    auto& w = f->Create();
    f->open_names << QString::fromStdString(f->File("old.zpr"));
    QString hint;
    f->dialogs.push_back([&hint](QDialog& dialog) {
      auto& warning = dynamic_cast<keytool::ProjectFileWarningDialog&>(dialog);
      hint = Find<QPlainTextEdit>(warning, "warningText")->toPlainText();
      // Ticking the box and then pressing OK is what stores the choice; the check of HintEnabled
      // below sees it switched off.
      Press(warning, "hideNextTimeCheck");
      Press(warning, "okButton");
      return warning.result();
    });
    Press(Page<ProjectPage>(w), "openProjectButton");
    QVERIFY(hint.startsWith(QString::fromStdString("打开的工程文件：“" + f->File("old.zpr") + "”")));
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItemCount(), 1);
    // The set is flagged as compiled in the file, but a set that was just loaded starts with its
    // box unticked.
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(!keytool::HintEnabled("F"));

    // The name is accepted by the dialog although no such file exists, so the page itself has to
    // check it and report it.
    f->open_names << QString::fromStdString(f->File("none.zpr"));
    Press(Page<ProjectPage>(w), "openProjectButton");
    QCOMPARE(f->Texts().last(), QString("选择的工程文件名不存在，请重新选择！"));
  }

 private:
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(ProjectTest)
#include "project_test.moc"
