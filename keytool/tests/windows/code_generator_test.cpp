// The code generator page on the main window: choosing key, project, language and
// function, generating a function and a module, and viewing the project.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "keytool/gbk.h"
#include "keytool/project_file.h"
#include "window_fixture.h"

using keytool::CodeGeneratorPage;
using keytool::ProjectPage;
using keytool::testing::Choose;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::TabOf;
using keytool::testing::ClickTab;
using keytool::testing::Press;
using keytool::testing::Tabs;
using keytool::testing::Type;

using keytool::PromptAnswer;

namespace {

// The naming dialog: checks what it shows, then names the set.
std::function<int(QDialog&)> NamingDialog(QString name, QString expected_position) {
  // The returned function copies both strings by value, because it waits in f->dialogs and runs
  // later, when the page opens its dialog and these parameters are long gone.
  return [=](QDialog& naming) {
    naming.show();
    const auto field = [&naming](const char* name) { return Find<QLineEdit>(naming, name); };
    // The result "Addx" requires that the preset name is not selected, since a selected name would
    // be replaced by the typed letter. It also ties this helper to the function "Add", so call
    // Ready("Add") before using it.
    QTest::keyClicks(field("nameEdit"), QStringLiteral("x"));  // typed after the preset name
    // A failing QCOMPARE or QVERIFY executes a plain return, which would not compile in a function
    // returning int. The inner void lambda takes that return, and the dialog is still filled in
    // and closed after a failed check.
    [&] {
      QCOMPARE(field("nameEdit")->text(), QStringLiteral("Addx"));
      QVERIFY(field("remarkEdit")->text().startsWith(QStringLiteral("于")));
      QCOMPARE(field("expressionsEdit")->text().count(QLatin1Char(',')), 7);
      // The position is where the new set starts. With a length of 16 the first set of a project
      // is expected at 0 and the next one at 16.
      QCOMPARE(field("positionEdit")->text(), expected_position);
      QCOMPARE(field("lengthEdit")->text(), QStringLiteral("16"));
    }();
    Type(field("nameEdit"), name);
    Press(naming, "okButton");
    naming.hide();
    return naming.result();
  };
}

}  // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it,
// so no test sees the files, queued answers or messages of another. The tests queue the answers to
// dialogs first, then press a button and check the widgets, the recorded prompts and the files on
// disk.
class CodeGeneratorTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    f = keytool::testing::WindowWithKeyAndSampleLanguage();
    // The page is looked up inside the window, so the fixture has to be built first.
    page = Page<CodeGeneratorPage>(*f->main);
  }
  // This also takes the window away, so page must not be used again until init has set it anew.
  void cleanup() { f.reset(); }

  void theHintSaysWhatToChooseNext() {
    // Nothing is chosen yet, so the pane is empty. Each choice below replaces its text with the
    // hint for the next step.
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().isEmpty());
    Choose(Find<QComboBox>(page, "keyList"), "alpha");
    QCOMPARE(Find<QLineEdit>(page, "keyCode1Edit")->text(), QStringLiteral("0123ABCD"));
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains("请新建或打开一个xxx.zpr文件"));
    QVERIFY(!Find<QPushButton>(page, "viewProjectButton")->isEnabled());

    // The name is queued before the press, because the page asks for it while handling the click.
    // It has no extension: "demo" becomes "demo.zpr" in the field, and a "demo.Exp" is created
    // beside it.
    f->save_names << QString::fromStdString(f->File("demo"));
    Press(page, "newProjectButton");
    QCOMPARE(Find<QLineEdit>(page, "projectFileEdit")->text(), QString::fromStdString(f->File("demo.zpr")));
    QVERIFY(std::filesystem::exists(f->File("demo.Exp")));
    QVERIFY(Find<QPushButton>(page, "viewProjectButton")->isEnabled());
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains("请选择开发语言。"));

    Choose(Find<QComboBox>(page, "languageList"), 1);
    // Three entries are the placeholder at index 0 and two functions. The placeholder stays
    // current after a language is chosen, which is why generating is still disabled below.
    QCOMPARE(Find<QComboBox>(page, "functionList")->count(), 3);
    QCOMPARE(Find<QComboBox>(page, "functionList")->currentText(), QStringLiteral("<未选择函数名>"));
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains("选择要生成的函数"));
    QVERIFY(!Find<QPushButton>(page, "generateButton")->isEnabled());

    Choose(Find<QComboBox>(page, "functionList"), 1);
    // The description is compared whole, so it must have replaced the hint and not been added to
    // it.
    QCOMPARE(Find<QPlainTextEdit>(page, "codePane")->toPlainText(), QStringLiteral("加法的说明\n第二行"));
    QVERIFY(Find<QPushButton>(page, "generateButton")->isEnabled());

    // Back to the placeholder: the function is to be chosen again.
    Choose(Find<QComboBox>(page, "languageList"), 0);
    // The list shrinks from three entries to the placeholder, so no function of the former
    // language can still be generated.
    QCOMPARE(Find<QComboBox>(page, "functionList")->count(), 1);
    QVERIFY(!Find<QPushButton>(page, "generateButton")->isEnabled());
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains("请选择开发语言。"));
    // A folder without a function list offers the placeholder alone.
    Choose(Find<QComboBox>(page, "languageList"), 2);
    QCOMPARE(Find<QComboBox>(page, "functionList")->count(), 1);
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains("选择要生成的函数"));
  }

  void tabMovesOnFromThePanes() {
    f->main->activateWindow();
    // A widget in an inactive window never reports focus, so without this wait the hasFocus check
    // below would pass whatever the Tab key did.
    QVERIFY(QTest::qWaitForWindowActive(f->main.get()));
    for (QPlainTextEdit* pane : {Find<QPlainTextEdit>(page, "codePane"), Find<QPlainTextEdit>(page, "samplePane")}) {
      // The text is kept to show that Tab moved the focus and was not typed into the pane as a
      // character.
      const QString text = pane->toPlainText();
      pane->setFocus();
      QTest::keyClick(pane, Qt::Key_Tab);
      QVERIFY(!pane->hasFocus());
      QCOMPARE(pane->toPlainText(), text);
    }
  }

  void generatingAFunctionNamesCompilesAndShowsIt() {
    Ready("Add");
    f->dialogs.push_back(NamingDialog(QStringLiteral("我的加法"), QStringLiteral("0")));
    Press(page, "generateButton");
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().startsWith(QStringLiteral("add: ")));
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().contains(QStringLiteral("key(0)")));
    // Seven commas separate eight expressions, the same count the naming dialog showed. The
    // project file is compared with this field further down.
    QCOMPARE(Find<QLineEdit>(page, "keySideSetEdit")->text().count(QLatin1Char(',')), 7);
    QVERIFY(Find<QPlainTextEdit>(page, "samplePane")
                ->toPlainText()
                .contains(QStringLiteral("//警告：找不到对应的示例文件")));
    const auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QVERIFY(records && records->size() == 1);
    // Names are stored in GBK and must be converted before they are compared with a Unicode
    // string.
    QCOMPARE(QString::fromStdString(keytool::GbkToUtf8(records->at(0).name)), QStringLiteral("我的加法"));
    QCOMPARE(QString::fromStdString(records->at(0).expressions), Find<QLineEdit>(page, "keySideSetEdit")->text());
    // The size in bytes matches the length of 16 that the dialog showed for the first set.
    QCOMPARE(std::filesystem::file_size(f->File("demo.Exp")), 16u);

    // Cancelling the naming dialog adds nothing.
    Press(page, "generateButton");
    // One dialog handler was queued and the first press used it, so nothing names a set this time.
    // An added set would have made two records and a longer demo.Exp.
    QCOMPARE(keytool::ReadProjectFile(f->File("demo.zpr"))->size(), 1u);
    QCOMPARE(std::filesystem::file_size(f->File("demo.Exp")), 16u);
  }

  void aModuleIsSavedAndItsNotesOpened() {
    Ready("Unit");
    // A module asks for a file to save to, so this test queues a save name and no naming dialog.
    f->save_names << QString::fromStdString(f->File("Unit.c"));
    Press(page, "generateButton");
    QCOMPARE(f->save_requests.last().file_name, QStringLiteral("Unit.c"));
    QCOMPARE(f->save_requests.last().default_suffix, QStringLiteral("c"));
    QCOMPARE(f->save_requests.last().filter, QStringLiteral("加密单元文件(*.c);;所有文件(*.*)"));
    QCOMPARE(f->save_requests.last().folder, QString::fromStdString(f->File("L")));  // where generated code goes
    QVERIFY(Find<QPlainTextEdit>(page, "codePane")->toPlainText().startsWith(QStringLiteral("unit\nadd: ")));
    QVERIFY(std::filesystem::exists(f->File("Unit.c")));
    QCOMPARE(f->opened_notes, QStringList{QString::fromStdString(f->File("L/Unit.des"))});
    // The module also leaves one record in the project, although no naming dialog was filled in
    // for it.
    QCOMPARE(keytool::ReadProjectFile(f->File("demo.zpr"))->size(), 1u);

    // Notes that no viewer can show: keytool says so, naming them.
    f->notes_open = false;
    // Each press asks for the file again, so the save name has to be queued again.
    f->save_names << QString::fromStdString(f->File("Unit.c"));
    Press(page, "generateButton");
    QCOMPARE(f->Texts().last(), QString::fromStdString("无法显示使用说明文件“" + f->File("L/Unit.des") + "”！"));
    QCOMPARE(f->prompt.shown.back().icon, keytool::PromptIcon::Error);
  }

  void viewingTheProjectShowsItOnTheInstructionSetPage() {
    // A click on a disabled button does nothing. No key has been chosen at this point, so the
    // button is enabled by hand to make sure the press reaches its handler.
    Find<QPushButton>(page, "openProjectButton")->setEnabled(true);
    f->open_names << QString::fromStdString(f->File("missing.zpr"));
    Press(page, "openProjectButton");
    QCOMPARE(f->Texts().last(), QStringLiteral("选择的工程文件名不存在，请重新选择！"));

    Ready("Add");
    f->dialogs.push_back(NamingDialog(QStringLiteral("set"), QStringLiteral("0")));
    Press(page, "generateButton");
    Press(page, "viewProjectButton");
    keytool::ProjectPage* project = Page<ProjectPage>(*f->main);
    QCOMPARE(Tabs(*f->main)->currentIndex(), TabOf(*f->main, project));
    QCOMPARE(Find<QLineEdit>(project, "projectFileEdit")->text(), QString::fromStdString(f->File("demo.zpr")));
    QCOMPARE(Find<QTreeWidget>(project, "setList")->topLevelItemCount(), 1);
    // The key was chosen on the generator page, and viewing the project must carry that choice and
    // its codes over.
    QCOMPARE(Find<QComboBox>(project, "keyList")->currentText(), QStringLiteral("alpha"));
    QCOMPARE(Find<QLineEdit>(project, "keyCode1Edit")->text(), QStringLiteral("0123ABCD"));

    // The file vanishes while the page still shows its name, so the press has to look at the disk
    // again and not rely on the field.
    std::filesystem::remove(f->File("demo.zpr"));
    Press(page, "viewProjectButton");
    QCOMPARE(f->Texts().last(), QStringLiteral("当前的工程文件不存在，请重新打开或新建一工程文件！"));
  }

  void setsGeneratedIntoTheProjectOpenOnTheInstructionSetPageOutliveItsSave() {
    // Two pages work on demo.zpr here. The set "typed" exists in the memory of the instruction-set
    // page, while "generated" goes straight to the file, and neither may overwrite the other.
    Ready("Add");
    keytool::ProjectPage* project = Page<ProjectPage>(*f->main);
    f->open_names << QString::fromStdString(f->File("demo.zpr"));
    Press(project, "openProjectButton");
    f->dialogs.push_back(keytool::testing::EditorWithLines(QStringLiteral("typed"), {QStringLiteral("a=b+c")}));
    Press(project, "addSetButton");
    // An enabled save button shows that the edit is still unsaved, which the rest of the test
    // depends on.
    QVERIFY(Find<QPushButton>(project, "saveButton")->isEnabled());

    f->dialogs.push_back(NamingDialog(QStringLiteral("generated"), QStringLiteral("0")));
    Press(page, "generateButton");
    // The page's own edit is not saved behind the user's back.
    auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QVERIFY(records && records->size() == 1);
    QCOMPARE(records->at(0).name, std::string("generated"));

    ClickTab(*f->main, TabOf(*f->main, project));
    // The list now holds the unsaved "typed" and the "generated" set taken from the file. The save
    // button stays enabled because the file still lacks "typed".
    QCOMPARE(Find<QTreeWidget>(project, "setList")->topLevelItemCount(), 2);
    QVERIFY(Find<QPushButton>(project, "saveButton")->isEnabled());
    Press(project, "saveButton");
    records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QVERIFY(records && records->size() == 2);
    // The save writes the order of the page, so "typed" comes first although "generated" reached
    // the file earlier. The position and length of "generated" must come through unchanged.
    QCOMPARE(records->at(0).name, std::string("typed"));
    QCOMPARE(records->at(1).name, std::string("generated"));
    QCOMPARE(records->at(1).position, std::string("0"));
    QCOMPARE(records->at(1).length, std::string("16"));

    // A project opened on the instruction-set page takes what the generator adds later too.
    f->dialogs.push_back(NamingDialog(QStringLiteral("second"), QStringLiteral("16")));
    // The second generated set is expected at 16, right after the first one, which starts at 0 and
    // is 16 long. The typed set does not move it.
    Press(page, "generateButton");
    QCOMPARE(Find<QTreeWidget>(project, "setList")->topLevelItemCount(), 3);
    // The third set came from the file, so page and file agree and there is nothing to save.
    QVERIFY(!Find<QPushButton>(project, "saveButton")->isEnabled());
    f->save_names << QString::fromStdString(f->File("other.zpr"));
    Press(project, "newProjectButton");  // a new project: nothing to save, nothing lost
    QCOMPARE(keytool::ReadProjectFile(f->File("demo.zpr"))->size(), 3u);
  }

  void aNewProjectOverOneWithUnsavedEditsAsksToSaveThemFirst() {
    keytool::ProjectPage* project = Page<ProjectPage>(*f->main);
    struct Case {
      PromptAnswer answer;
      bool created;
    };
    // Cancel last: it leaves the edits unsaved.
    const Case cases[] = {{PromptAnswer::No, true}, {PromptAnswer::Yes, true}, {PromptAnswer::Cancel, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      // Each case has its own file, demo0.zpr to demo2.zpr, so the outcome of one cannot pass for
      // that of the next.
      const std::string name = "demo" + std::to_string(i) + ".zpr";
      const QString file = QString::fromStdString(f->File(name));
      // The file starts with one record, so that an emptied file (0) differs from an untouched one
      // (1).
      keytool::WriteProjectFile(f->File(name), {{"old", "a=1", "", "", "", "f"}});
      f->open_names << file;
      Press(project, "openProjectButton");
      f->dialogs.push_back(keytool::testing::EditorWithLines(QStringLiteral("typed"), {QStringLiteral("a=b+c")}));
      Press(project, "addSetButton");
      // Without unsaved edits the question under test would not be asked.
      QVERIFY(project->Project().Modified());

      // Then the question before the file is emptied: Yes.
      f->prompt.answers = {c.answer, PromptAnswer::Yes};
      f->save_names << file;
      // The prompts of earlier cases stay in the list, so this count is also the index of the
      // first prompt the press below adds.
      const std::size_t shown = f->prompt.shown.size();
      Press(page, "newProjectButton");
      // Yes and No both lead on to the second question, about emptying the file, while Cancel
      // stops after the first.
      QCOMPARE(f->prompt.shown.size(), shown + (c.created ? 2 : 1));
      QCOMPARE(f->Texts().at(static_cast<int>(shown)),
               QStringLiteral("要保存工程文件：“") + file + QStringLiteral("”所作修改吗？"));
      // Both sides are bool. After Cancel the field must not name this case's file, so the
      // comparison gives false, equal to created.
      QCOMPARE(Find<QLineEdit>(page, "projectFileEdit")->text() == file, c.created);
      // The instruction-set page had the same file open, so it must follow: empty after creation,
      // or still "old" and "typed" after Cancel.
      QCOMPARE(Find<QTreeWidget>(project, "setList")->topLevelItemCount(), c.created ? 0 : 2);
      QCOMPARE(project->Project().Modified(), !c.created);
      QCOMPARE(keytool::ReadProjectFile(f->File(name))->size(), c.created ? 0u : 1u);
    }
  }

 private:
  // Key, project, language and the function chosen.
  void Ready(const QString& function) {
    // The order matters: the function list is filled by the choice of language, and generating is
    // enabled once key, project, language and function are in place.
    Choose(Find<QComboBox>(page, "keyList"), "alpha");
    f->save_names << QString::fromStdString(f->File("demo.zpr"));
    Press(page, "newProjectButton");
    Choose(Find<QComboBox>(page, "languageList"), 1);
    Choose(Find<QComboBox>(page, "functionList"), function);
    QVERIFY(Find<QPushButton>(page, "generateButton")->isEnabled());
  }

  std::unique_ptr<keytool::testing::WindowFixture> f;
  // Not owned: it points into the window held by f and is set again before each test.
  keytool::CodeGeneratorPage* page = nullptr;
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CodeGeneratorTest)
#include "code_generator_test.moc"
