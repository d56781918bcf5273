// Projects that keytool keeps: a project that another keytool holds is neither compiled nor
// grown.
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

std::function<int(QDialog&)> NamingAccepted() {
  return [](QDialog& dialog) {
    auto& naming = dynamic_cast<keytool::SetNamingDialog&>(dialog);
    naming.show();
    naming.Confirm();
    naming.hide();
    return naming.result();
  };
}

}  // namespace

class ProjectsKeptTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    f = std::make_unique<keytool::testing::WindowFixture>();
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
    keytool::testing::WriteSampleLanguage(*f);
    f->Create();
  }
  void cleanup() { f.reset(); }

  void aProjectHeldByAnotherKeytoolIsNeitherCompiledNorGrown() {
    ProjectPage* project_page = Page<ProjectPage>(*f->main);
    CodeGeneratorPage* generator = Page<CodeGeneratorPage>(*f->main);
    const QString project = QString::fromStdString(f->File("demo.zpr"));
    keytool::WriteProjectFile(f->File("demo.zpr"), {{"set", "a=b+c", "", "", "", "f"}});
    const std::string zpr = f->dir.read_file("demo.zpr");
    f->open_names << project << project;
    Find<QPushButton>(project_page, "openProjectButton")->click();
    Find<QComboBox>(project_page, "keyList")->setCurrentText(QStringLiteral("alpha"));
    Find<QPushButton>(generator, "openProjectButton")->click();
    Find<QComboBox>(generator, "keyList")->setCurrentText(QStringLiteral("alpha"));
    Find<QComboBox>(generator, "languageList")->setCurrentIndex(1);
    Find<QComboBox>(generator, "functionList")->setCurrentText(QStringLiteral("Add"));
    QVERIFY(Find<QPushButton>(generator, "generateButton")->isEnabled());

    const keytool::testing::ProjectHeldElsewhere other(f->File("demo.zpr"));
    QVERIFY(other.Holds());
    const QString busy = QString::fromStdString(keytool::ProjectBusyText(f->File("demo.zpr")));
    f->prompt.answers = {PromptAnswer::Ok};  // the right key
    Find<QPushButton>(project_page, "compileButton")->click();
    QCOMPARE(f->Texts().last(), busy);
    f->prompt.answers = {PromptAnswer::Ok};
    f->dialogs.push_back(NamingAccepted());
    Find<QPushButton>(generator, "generateButton")->click();
    QCOMPARE(f->Texts().last(), busy);
    QCOMPARE(f->prompt.shown.back().caption, std::string("警告"));
    QCOMPARE(f->dir.read_file("demo.zpr"), zpr);
    QVERIFY(!std::filesystem::exists(f->File("demo.Exp")) || f->dir.read_file("demo.Exp").empty());
    QCOMPARE(Find<QTreeWidget>(project_page, "setList")->topLevelItemCount(), 1);
  }

 private:
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(ProjectsKeptTest)
#include "projects_kept_test.moc"
