// Projects that keytool keeps: a new project empties existing files only after a question
// that names them, and a project that another keytool holds is neither compiled nor grown.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "keytool/project_file.h"
#include "keytool/project_lock.h"
#include "project_held_elsewhere.h"
#include "set_naming_dialog.h"
#include "window_fixture.h"

using keytool::CodeGeneratorPage;
using keytool::ProjectPage;
using keytool::PromptAnswer;
using keytool::testing::Find;
using keytool::testing::Page;

namespace {

// Answers the naming dialog by pressing okButton on the names it opens with. The result is read
// after the press, because the press is what decides it, and the returned int takes the place of
// what running the dialog would give.
std::function<int(QDialog&)> NamingAccepted() {
  return [](QDialog& naming) {
    naming.show();
    keytool::testing::Press(naming, "okButton");
    naming.hide();
    return naming.result();
  };
}

}  // namespace

// Each slot scripts its answers first, as queues on the fixture (answers, save_names, open_names,
// dialogs), then presses a button and reads back the prompts, the files on disk and the widgets. A
// queue has to be filled before the press that draws on it.
class ProjectsKeptTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    f = keytool::testing::WindowWithKeyAndSampleLanguage();
  }
  // Qt Test calls this after a failed slot too, so a check that returns early still leaves no
  // window or file state to the next test.
  void cleanup() { f.reset(); }

  // Runs eight presses: two pages, two spellings of the name, and the answers No and Yes. No comes
  // first because it must leave both files full, which gives Yes something to ask about and to
  // empty.
  void aNewProjectEmptiesExistingFilesOnlyAfterAQuestionNamingThem() {
    const QString project = QString::fromStdString(f->File("乙工程.zpr"));
    const QString compiled = QString::fromStdString(f->File("乙工程.Exp"));
    // The name typed without ".zpr" or in another case: the files are the same.
    for (QWidget* page : {static_cast<QWidget*>(Page<ProjectPage>(*f->main)),
                          static_cast<QWidget*>(Page<CodeGeneratorPage>(*f->main))}) {
      for (const char* typed : {"乙工程", "乙工程.ZPR"}) {
        // Names the page and the typed spelling in a failure message, since the line number alone
        // does not tell which round of the loops failed.
        const QByteArray at = page->objectName().toUtf8() + ' ' + typed;
        // Both files are filled again for each spelling, because the Yes of the round before
        // emptied them.
        keytool::WriteProjectFile(f->File("乙工程.zpr"), {{"old", "a=b", "0", "16", "", "t"}});
        f->dir.write_file("乙工程.Exp", std::string(16, 'x'));
        const std::string zpr = f->dir.read_file("乙工程.zpr");
        // From a page's second spelling on, the field already shows the project, so only the first
        // round tells a kept path from a changed one.
        const QString shown = Find<QLineEdit>(page, "projectFileEdit")->text();
        for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
          f->prompt.answers = {answer};
          f->save_names << QString::fromStdString(f->File(typed));
          const std::size_t before = f->prompt.shown.size();
          keytool::testing::Press(page, "newProjectButton");
          QVERIFY2(!f->save_requests.last().confirm_overwrite, at);  // keytool asks itself
          QVERIFY2(f->prompt.shown.size() == before + 1, at);
          const keytool::Prompt& question = f->prompt.shown.back();
          // The question must list both files as they are spelled on disk, so typing 乙工程.ZPR still
          // names 乙工程.zpr.
          QCOMPARE(QString::fromStdString(question.text),
                   QStringLiteral("新建工程将清空以下已有的文件：\r\r“") + project + QStringLiteral("”\r“") + compiled +
                       QStringLiteral("”\r\r要继续新建工程吗？"));
          QCOMPARE(question.caption, std::string("警告"));
          QVERIFY2(question.icon == keytool::PromptIcon::Warning, at);
          QVERIFY2(question.default_answer == PromptAnswer::No, at);
          const bool emptied = answer == PromptAnswer::Yes;
          QVERIFY2(f->dir.read_file("乙工程.zpr") == (emptied ? "" : zpr), at);
          QVERIFY2(f->dir.read_file("乙工程.Exp") == (emptied ? "" : std::string(16, 'x')), at);
          QCOMPARE(Find<QLineEdit>(page, "projectFileEdit")->text(), emptied ? project : shown);
        }
      }
    }
  }

  // The project is opened and edited on one page, then named in another case through the New
  // button of the other page. keytool has to see that both are the same project, or the unsaved
  // edit would be passed over without a question.
  void aNameInAnotherCaseMeetsTheOpenProjectWithItsUnsavedEdits() {
    ProjectPage* project_page = Page<ProjectPage>(*f->main);
    CodeGeneratorPage* generator = Page<CodeGeneratorPage>(*f->main);
    const QString project = QString::fromStdString(f->File("演示工程.zpr"));
    keytool::WriteProjectFile(f->File("演示工程.zpr"), {{"old", "a=b", "0", "16", "", "t"}});
    f->dir.write_file("演示工程.Exp", std::string(16, 'x'));
    const std::string zpr = f->dir.read_file("演示工程.zpr");
    f->open_names << project;
    keytool::testing::Press(project_page, "openProjectButton");
    f->dialogs.push_back(keytool::testing::EditorWithLines(QStringLiteral("typed"), {QStringLiteral("a=b+c")}));
    keytool::testing::Press(project_page, "addSetButton");
    // The enabled button proves that the added set is an unsaved edit; without one there would be
    // no save question to test.
    QVERIFY(Find<QPushButton>(project_page, "saveButton")->isEnabled());

    const QString save_question = QStringLiteral("要保存工程文件：“") + project + QStringLiteral("”所作修改吗？");
    // Not saved, not emptied: the page keeps its edits and both files stay.
    f->prompt.answers = {PromptAnswer::No, PromptAnswer::No};
    f->save_names << QString::fromStdString(f->File("演示工程.ZPR"));
    keytool::testing::Press(generator, "newProjectButton");
    // Takes the last text but one, which checks the order as well: the question about saving comes
    // before the one about emptying.
    QCOMPARE(f->Texts().mid(f->Texts().size() - 2, 1), QStringList{save_question});
    QVERIFY(f->Texts().last().startsWith(QStringLiteral("新建工程将清空以下已有的文件：")));
    QCOMPARE(f->dir.read_file("演示工程.zpr"), zpr);
    QCOMPARE(f->dir.read_file("演示工程.Exp"), std::string(16, 'x'));
    // Where file names are case-sensitive, .ZPR would be a second file, and its absence shows that
    // the name was matched to the open project.
    QVERIFY(!std::filesystem::exists(f->File("演示工程.ZPR")));
    // Two sets: "old" from the file and "typed" from the editor, which exists only in the page.
    QCOMPARE(Find<QTreeWidget>(project_page, "setList")->topLevelItemCount(), 2);
    QVERIFY(Find<QPushButton>(project_page, "saveButton")->isEnabled());

    // Emptied: the page shows the new, empty project.
    f->prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
    f->save_names << QString::fromStdString(f->File("演示工程.ZPR"));
    keytool::testing::Press(generator, "newProjectButton");
    QCOMPARE(f->dir.read_file("演示工程.zpr"), std::string());
    QCOMPARE(f->dir.read_file("演示工程.Exp"), std::string());
    // The path keeps the spelling on disk, .zpr, although .ZPR was typed.
    QCOMPARE(Find<QLineEdit>(generator, "projectFileEdit")->text(), project);
    // The press was on the generator page, yet the project page must drop its sets too, the
    // unsaved one included.
    QCOMPARE(Find<QTreeWidget>(project_page, "setList")->topLevelItemCount(), 0);
    QVERIFY(!Find<QPushButton>(project_page, "saveButton")->isEnabled());
  }

  void aProjectHeldByAnotherKeytoolIsNeitherCompiledNorGrown() {
    ProjectPage* project_page = Page<ProjectPage>(*f->main);
    CodeGeneratorPage* generator = Page<CodeGeneratorPage>(*f->main);
    const QString project = QString::fromStdString(f->File("demo.zpr"));
    keytool::WriteProjectFile(f->File("demo.zpr"), {{"set", "a=b+c", "", "", "", "f"}});
    const std::string zpr = f->dir.read_file("demo.zpr");
    // Queued twice, as each of the two pages opens the project through its own button.
    f->open_names << project << project;
    keytool::testing::Press(project_page, "openProjectButton");
    keytool::testing::Choose(Find<QComboBox>(project_page, "keyList"), QStringLiteral("alpha"));
    keytool::testing::Press(generator, "openProjectButton");
    keytool::testing::Choose(Find<QComboBox>(generator, "keyList"), QStringLiteral("alpha"));
    keytool::testing::Choose(Find<QComboBox>(generator, "languageList"), 1);
    keytool::testing::Choose(Find<QComboBox>(generator, "functionList"), QStringLiteral("Add"));
    // Checked before the project is held, so that the refusal below cannot come from a form left
    // incomplete.
    QVERIFY(Find<QPushButton>(generator, "generateButton")->isEnabled());

    // Taken only after both pages have opened the project, and kept in a named local so that it
    // lives through both presses and the checks after them.
    const keytool::testing::ProjectHeldElsewhere other(f->File("demo.zpr"));
    QVERIFY(other.Holds());
    const QString busy = QString::fromStdString(keytool::ProjectBusyText(f->File("demo.zpr")));
    f->prompt.answers = {PromptAnswer::Ok};  // the right key
    keytool::testing::Press(project_page, "compileButton");
    QCOMPARE(f->Texts().last(), busy);
    f->prompt.answers = {PromptAnswer::Ok};
    // The naming dialog is accepted, so a cancelled dialog cannot be the reason why nothing is
    // generated.
    f->dialogs.push_back(NamingAccepted());
    keytool::testing::Press(generator, "generateButton");
    QCOMPARE(f->Texts().last(), busy);
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
    QCOMPARE(f->dir.read_file("demo.zpr"), zpr);
    // A missing file and an empty one both count as not compiled; testing for existence first
    // avoids reading a file that is not there.
    QVERIFY(!std::filesystem::exists(f->File("demo.Exp")) || f->dir.read_file("demo.Exp").empty());
    QCOMPARE(Find<QTreeWidget>(project_page, "setList")->topLevelItemCount(), 1);
  }

 private:
  // Owns the windows and the scripted answers; set by init() and null again after cleanup(), so it
  // is valid only inside a test slot.
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ProjectsKeptTest)
#include "projects_kept_test.moc"
