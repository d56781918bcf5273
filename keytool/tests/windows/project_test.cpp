// Editing sets in the grid, and new, save and compile of a project on the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "form_add_exp.h"
#include "form_warning_hint.h"
#include "pages/project_choice.h"
#include "keytool/hint_flag.h"
#include "keytool/project_file.h"
#include "window_fixture.h"

using keytool::PromptAnswer;
using keytool::TFormAddExp;

namespace {

void SetCell(TFormAddExp& editor, int row, const QString& text) {
  editor.ValueListEditor1->setCurrentCell(row, 1);
  editor.ValueListEditor1->item(row, 1)->setText(text);
}

// Types the statements one line after the other (Enter between them) and presses OK.
std::function<int(QDialog&)> EditorTyping(QString name, QStringList statements) {
  return [=](QDialog& dialog) {
    auto& editor = dynamic_cast<TFormAddExp&>(dialog);
    editor.show();
    editor.LabeledEdit1->setText(name);
    for (int i = 0; i < statements.size(); ++i) {
      if (i > 0) editor.ValueListEditor1KeyPress(Qt::Key_Return);
      SetCell(editor, editor.ValueListEditor1->currentRow(), statements[i]);
    }
    editor.BitBtn3Click();
    editor.hide();
    return editor.result();
  };
}

// Shows the editor, active, and clicks the value cell of line row, which opens its editor.
bool ShowAndClickLine(TFormAddExp& editor, int row) {
  editor.show();
  if (!QTest::qWaitForWindowActive(&editor)) return false;
  QTableWidget* grid = editor.ValueListEditor1;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
  return true;
}

QString Statements(int n) {
  QStringList list;
  for (int i = 0; i < n; ++i) list << QString("a=b+%1").arg(i);
  return list.join(',');
}

}  // namespace

class ProjectTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    f = std::make_unique<keytool::testing::WindowFixture>();
    f->AddKey("alpha", "0123ABCD", "89ABCDEF");
  }
  void cleanup() { f.reset(); }

  void editorJoinsCheckedLinesInLowerCase() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.show();
    QVERIFY(!editor.BitBtn3->isEnabled());
    editor.LabeledEdit1->setText("sum");
    QVERIFY(editor.BitBtn3->isEnabled());
    SetCell(editor, 0, "A = B + C");
    editor.ValueListEditor1KeyPress(Qt::Key_Return);
    SetCell(editor, 1, "d=5");
    QCOMPARE(editor.ValueListEditor1->rowCount(), 2);
    QCOMPARE(editor.ValueListEditor1->item(1, 0)->text(), QString("2"));
    editor.BitBtn3Click();
    QVERIFY(results.FEditSetAccepted);
    QCOMPARE(results.FEditSetName, QString("sum"));
    QCOMPARE(results.FEditSetExpressions, QString("a=b+c,d=5"));
  }

  void editorListsEveryFailingLineAndStaysOpen() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.SetLines({"a=b", "a=256", "a=1+2"});
    editor.show();
    editor.LabeledEdit1->setText("x");
    SetCell(editor, 0, "a=c");
    QVERIFY(!editor.Memo1->isVisible());
    editor.BitBtn3Click();
    QVERIFY(!results.FEditSetAccepted);
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.Memo1->toPlainText(),
             QString("第2行语法错误,原因：数值不在0-255之间\n第3行语法错误,原因：表达式左边不能均为常量"));
    QCOMPARE(editor.ValueListEditor1->height(), TFormAddExp::kGridShort);
    QVERIFY(editor.Memo1->isVisible());
  }

  void editorKeysInsertAndDeleteLines() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.SetLines({"a=1", "a=2", "a=3"});
    editor.show();
    editor.ValueListEditor1->setCurrentCell(1, 1);
    editor.ValueListEditor1KeyPress(Qt::Key_Return);
    QCOMPARE(editor.Lines(), QStringList({"a=1", "a=2", "", "a=3"}));
    QCOMPARE(editor.ValueListEditor1->item(3, 0)->text(), QString("4"));
    QCOMPARE(editor.ValueListEditor1->currentRow(), 2);
    QVERIFY(editor.ValueListEditor1KeyPress(Qt::Key_Backspace));
    QCOMPARE(editor.Lines(), QStringList({"a=1", "a=2", "a=3"}));
    QCOMPARE(editor.ValueListEditor1->currentRow(), 1);
    QVERIFY(!editor.ValueListEditor1KeyPress(Qt::Key_Backspace));  // not empty

    editor.SetLines({""});
    editor.ValueListEditor1->setCurrentCell(0, 1);
    QVERIFY(!editor.ValueListEditor1KeyPress(Qt::Key_Backspace));  // the only line
  }

  void editorWithoutChangesAcceptsNothing() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.LabeledEdit1->setText("kept");
    editor.SetLines({"a=b"});
    editor.show();
    editor.BitBtn3Click();
    QVERIFY(!results.FEditSetAccepted);
    QVERIFY(!editor.isVisible());
  }

  void editorTidyStripsBlanksAndCommas() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.SetLines({" A = B ,+ C", " , "});
    editor.show();
    editor.BitBtn1Click();
    QCOMPARE(editor.Lines(), QStringList({"A=B+C", ""}));
    QCOMPARE(editor.ValueListEditor1->height(), TFormAddExp::kGridTall);
  }

  void editorTakesKeysTypedRightAfterACellIsClicked() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.LabeledEdit1->setFocus();
    QTest::keyClicks(editor.LabeledEdit1, "sum");
    QTableWidget* grid = editor.ValueListEditor1;
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClicks(QApplication::focusWidget(), "a=b+c");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(editor.Lines(), QStringList({"a=b+c", ""}));
  }

  void editorBackspaceDeletesALineJustErasedInItsCell() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.SetLines({"a=1", "a=2"});
    QVERIFY(ShowAndClickLine(editor, 1));
    QTableWidget* grid = editor.ValueListEditor1;
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(cell && grid->isAncestorOf(cell));
    QTest::keyClick(cell, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(cell, Qt::Key_Backspace);
    QCOMPARE(cell->text(), QString());
    QTest::keyClick(cell, Qt::Key_Backspace);
    QCOMPARE(editor.Lines(), QStringList({"a=1"}));
    QCOMPARE(grid->currentRow(), 0);
  }

  void editorOpensAndAddsLinesWithoutWarnings() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editing failed")));
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.SetLines({"a=1", "a=2"});
    QVERIFY(ShowAndClickLine(editor, 1));
    QVERIFY(editor.ValueListEditor1KeyPress(Qt::Key_Return));
    QVERIFY(editor.ValueListEditor1KeyPress(Qt::Key_Backspace));
    QCOMPARE(editor.Lines(), QStringList({"a=1", "a=2"}));
  }

  void editorClosesOnOneEscapeAlsoWhileACellIsEdited() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTableWidget* grid = editor.ValueListEditor1;
    grid->editItem(grid->item(0, 1));
    QWidget* cell_editor = QApplication::focusWidget();
    QVERIFY(cell_editor && grid->isAncestorOf(cell_editor));
    QTest::keyClicks(cell_editor, "a=b");
    QTest::keyClick(cell_editor, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QVERIFY(!results.FEditSetAccepted);
  }

  void editorMessagesStartAtTheFirstAndFitTheirPane() {
    keytool::testing::FakeCompiler compiler;
    keytool::EditSetResults results;
    TFormAddExp editor(compiler, results);
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << "a=b+300";
    editor.SetLines(lines);
    editor.show();
    editor.LabeledEdit1->setText("x");
    editor.ValueListEditor1StringsChange();
    editor.BitBtn3Click();
    QCOMPARE(editor.Memo1->document()->blockCount(), 12);
    QCOMPARE(editor.Memo1->verticalScrollBar()->value(), 0);
    const QString longest = "第12行语法错误,原因：运算符后数值不在0-255之间或是无效整数";
    QVERIFY(editor.Memo1->viewport()->width() >= editor.Memo1->fontMetrics().horizontalAdvance(longest));
  }

  void remarksCarryTheSystemsDateAndTimeWithoutAZone() {
    const QDateTime at(QDate(2026, 12, 17), QTime(6, 16, 7));
    QCOMPARE(keytool::SystemTimeText(QLocale(QLocale::Chinese, QLocale::China), at), QString("2026/12/17 6:16:07"));
    QCOMPARE(keytool::SystemTimeText(QLocale::c(), at), QString("2026/12/17 6:16:07"));
    QCOMPARE(keytool::SystemTimeText(QLocale(QLocale::English, QLocale::UnitedStates), at),
             QString("12/17/26 6:16:07 AM"));
  }

  void aProjectThatCannotBeCreatedIsReportedInChinese() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("missing/demo"));
    w.BitBtn17Click();
    QCOMPARE(f->Texts().last(), QString::fromStdString("无法创建文件“" + f->File("missing/demo.zpr") + "”！"));
    QCOMPARE(w.TabSheet4->Edit14->text(), QString("请新建或打开一工程文件，再进行操作!"));
  }

  void addModifyAndDeleteSets() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    QCOMPARE(w.TabSheet4->Edit14->text(), QString::fromStdString(f->File("demo.zpr")));
    QVERIFY(QFile::exists(QString::fromStdString(f->File("demo.Exp"))));
    QVERIFY(w.TabSheet4->BitBtn21->isEnabled());
    QVERIFY(!w.TabSheet4->BitBtn23->isEnabled());

    f->dialogs.push_back(EditorTyping("first", {"a=b+c", "d=5"}));
    w.BitBtn21Click();
    QCOMPARE(w.TabSheet4->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* item = w.TabSheet4->ListView1->topLevelItem(0);
    QCOMPARE(item->text(0), QString("first"));
    QCOMPARE(item->text(4), QString("a=b+c,d=5"));
    QCOMPARE(item->text(5), QString("f"));
    QVERIFY(w.TabSheet4->Project().Modified());
    QVERIFY(w.TabSheet4->BitBtn23->isEnabled());
    QCOMPARE(w.TabSheet4->Memo1->toPlainText(), QString("a=b+c,d=5"));

    f->dialogs.push_back([](QDialog& dialog) {
      auto& editor = dynamic_cast<TFormAddExp&>(dialog);
      editor.show();
      if (editor.windowTitle() != "修改指令集" || editor.Lines() != QStringList({"a=b+c", "d=5"})) return 0;
      SetCell(editor, 1, "d=6");
      editor.BitBtn3Click();
      return editor.result();
    });
    w.BitBtn19Click();
    QCOMPARE(w.TabSheet4->ListView1->topLevelItem(0)->text(4), QString("a=b+c,d=6"));

    QVERIFY(w.BitBtn23Click());
    QVERIFY(!w.TabSheet4->BitBtn23->isEnabled());
    const auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QVERIFY(records.has_value());
    QCOMPARE(records->size(), std::size_t{1});
    QCOMPARE((*records)[0].expressions, std::string("a=b+c,d=6"));

    f->prompt.answers = {PromptAnswer::Yes};
    w.N2Click();
    QCOMPARE(w.TabSheet4->ListView1->topLevelItemCount(), 0);
    QVERIFY(w.TabSheet4->BitBtn23->isEnabled());
  }

  void aLoadedProjectStartsWithNothingSelected() {
    const std::vector<keytool::InstructionSetRecord> sets = {
        {"a", "a=1", "", "", "", "f"}, {"b", "a=2", "", "", "", "f"}, {"c", "a=3", "", "", "", "f"}};
    keytool::WriteProjectFile(f->File("one.zpr"), sets);
    keytool::WriteProjectFile(f->File("two.zpr"), sets);
    auto& w = f->Create();
    keytool::ProjectPage* page = w.TabSheet4;
    const QString two = QString::fromStdString(f->File("two.zpr"));
    const std::pair<const char*, std::function<void()>> loads[] = {
        {"open", [&] { f->open_names << two; w.BitBtn14Click(); }},
        {"view from the generator", [&] { f->open_names << two; w.BitBtn6Click(); w.BitBtn10Click(); }},
    };
    for (const auto& [way, load] : loads) {
      f->open_names << QString::fromStdString(f->File("one.zpr"));
      w.BitBtn14Click();
      page->ListView1->setCurrentItem(page->ListView1->topLevelItem(2));
      QVERIFY(page->BitBtn18->isEnabled());
      load();
      QCOMPARE(page->Edit14->text(), two);
      QVERIFY2(page->ListView1->selectedItems().isEmpty(), way);
      QVERIFY2(page->Memo1->toPlainText().isEmpty(), way);
      QVERIFY2(!page->BitBtn18->isEnabled() && !page->BitBtn19->isEnabled(), way);
    }
  }

  void fileDialogsOpenBesideTheProject() {
    std::filesystem::create_directories(f->File("sub"));
    std::filesystem::create_directories(f->File("other"));
    keytool::WriteProjectFile(f->File("sub/one.zpr"), {});
    f->dir.write_file("other/x.Exp", std::string(16, '\0'));
    const QString sub = QString::fromStdString(f->File("sub"));
    auto& w = f->Create();
    f->open_names << sub + "/one.zpr";
    w.BitBtn14Click();
    QCOMPARE(f->open_requests.last().folder, QString());  // no project yet: the current folder
    w.BitBtn14Click();
    QCOMPARE(f->open_requests.last().folder, sub);
    w.BitBtn17Click();
    QCOMPARE(f->save_requests.last().folder, sub);
    w.BitBtn15Click();  // compiled files lie beside their project
    QCOMPARE(f->open_requests.last().folder, sub);
    w.TabSheet3->LabeledEdit1->setText(QString::fromStdString(f->File("other/x.Exp")));
    w.BitBtn15Click();  // or where the named one lies
    QCOMPARE(f->open_requests.last().folder, QString::fromStdString(f->File("other")));

    // The generator page beside its own project.
    f->open_names << sub + "/one.zpr";
    w.BitBtn6Click();
    w.BitBtn6Click();
    QCOMPARE(f->open_requests.last().folder, sub);
    w.BitBtn1Click();
    QCOMPARE(f->save_requests.last().folder, sub);
  }

  void renamingASetMarksTheProjectButKeepsItsCheckBox() {
    keytool::WriteProjectFile(f->File("old.zpr"), {{"a", "a=b", "0", "16", "", "t"}});
    auto& w = f->Create();
    f->open_names << QString::fromStdString(f->File("old.zpr"));
    w.BitBtn14Click();
    QTreeWidgetItem* item = w.TabSheet4->ListView1->topLevelItem(0);
    item->setCheckState(0, Qt::Checked);
    w.TabSheet4->ListView1->setCurrentItem(item);
    QVERIFY(w.TabSheet4->N1->isEnabled());
    w.N1Click();
    auto* editor = w.TabSheet4->ListView1->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the edit queued
    QCOMPARE(item->text(0), QString("renamed"));
    QVERIFY(w.TabSheet4->BitBtn23->isEnabled());
    QCOMPARE(item->checkState(0), Qt::Checked);
  }

  void compileWritesTheCompiledFileByteForByte() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    const QString sets[] = {Statements(3), Statements(9), Statements(16)};
    for (const QString& set : sets) {
      f->dialogs.push_back(keytool::testing::EditorWithLines("set", set.split(',')));
      w.BitBtn21Click();
    }
    QCOMPARE(w.TabSheet4->ListView1->topLevelItemCount(), 3);
    w.TabSheet4->ComboBox3->setCurrentIndex(1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, right key
    w.BitBtn22Click();

    std::string expected;
    for (const QString& set : sets)
      expected += keytool::testing::FakeCompiledSet(set.toStdString(), "0123ABCD", "89ABCDEF");
    QCOMPARE(expected.size(), std::size_t{80});
    QCOMPARE(f->dir.read_file("demo.Exp"), expected);
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
    const QString positions[] = {"0", "16", "48"};
    const QString lengths[] = {"16", "32", "32"};
    for (int i = 0; i < 3; ++i) {
      QTreeWidgetItem* item = w.TabSheet4->ListView1->topLevelItem(i);
      QCOMPARE(item->text(1), positions[i]);
      QCOMPARE(item->text(2), lengths[i]);
      QCOMPARE(item->text(5), QString("t"));
      QCOMPARE(item->checkState(0), Qt::Checked);
    }
    const auto records = keytool::ReadProjectFile(f->File("demo.zpr"));
    QCOMPARE(records->at(2).position, std::string("48"));
    QCOMPARE(records->at(2).flag, std::string("t"));
    QVERIFY(!w.TabSheet4->BitBtn23->isEnabled());
  }

  void aFailingSetLeavesBothFilesAsTheyWere() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    f->dialogs.push_back(EditorTyping("good", {"a=b"}));
    w.BitBtn21Click();
    w.TabSheet4->ComboBox3->setCurrentIndex(1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    w.BitBtn22Click();
    const std::string compiled = f->dir.read_file("demo.Exp");
    QCOMPARE(compiled.size(), std::size_t{16});

    // A set that the master key refuses, which the editor would never let through.
    auto records = *keytool::ReadProjectFile(f->File("demo.zpr"));
    records.push_back({"bad", "a=b,fail=1", "", "", "", "f"});
    QVERIFY(keytool::WriteProjectFile(f->File("demo.zpr"), records));
    f->open_names << QString::fromStdString(f->File("demo.zpr"));
    w.BitBtn14Click();
    f->prompt.answers = {PromptAnswer::Ok, PromptAnswer::Yes};  // the right key, recompile
    w.BitBtn22Click();
    QCOMPARE(f->Texts().last(), QString("第2行不能通过编译，原因：其它错误。"));
    QCOMPARE(f->dir.read_file("demo.Exp"), compiled);
    QCOMPARE(keytool::ReadProjectFile(f->File("demo.zpr"))->size(), std::size_t{2});
    QCOMPARE(w.TabSheet4->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(w.TabSheet4->ListView1->topLevelItem(0)->text(5), QString("t"));
    QCOMPARE(w.TabSheet4->ListView1->topLevelItem(1)->text(5), QString("f"));
  }

  // Compiling again gives the compiled sets new bytes, which breaks the file checks of code
  // already generated for them: keytool says so first and goes on only on Yes.
  void recompilingAProjectWithCompiledSetsAsksFirst() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    f->dialogs.push_back(EditorTyping("one", {"a=b"}));
    w.BitBtn21Click();
    w.TabSheet4->ComboBox3->setCurrentIndex(1);
    f->prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // save first, right key: no question yet
    w.BitBtn22Click();
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
    const std::string compiled = f->dir.read_file("demo.Exp");
    QCOMPARE(compiled.size(), std::size_t{16});

    const std::string question = "加密文件：“" + f->File("demo.Exp") +
                                 "”中已有编译好的指令集。重新编译后这些指令集的字节都会改变，"
                                 "为它们生成的、检查加密文件是否被改动的代码必须重新生成！\r\r要继续编译吗？";
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
      f->prompt.answers = {PromptAnswer::Ok, answer};
      f->prompt.shown.clear();
      w.BitBtn22Click();
      QCOMPARE(f->prompt.shown.size(), std::size_t(answer == PromptAnswer::Yes ? 3 : 2));
      const keytool::Prompt& asked = f->prompt.shown[1];
      QCOMPARE(asked.caption, std::string("警告"));
      QCOMPARE(asked.text, question);
      QCOMPARE(asked.icon, keytool::PromptIcon::Warning);
      QCOMPARE(asked.buttons, keytool::PromptButtons::YesNo);
      QCOMPARE(asked.default_answer, PromptAnswer::No);
      if (answer == PromptAnswer::No) QCOMPARE(f->dir.read_file("demo.Exp"), compiled);
    }
    QCOMPARE(f->Texts().last(), QString("已完成编译操作！"));
  }

  void compilingNeedsAMasterKeyAndAProject() {
    f->controls.master_key_present = false;
    auto& w = f->Create();
    w.TabSheet4->ComboBox3->setCurrentIndex(1);
    w.BitBtn22Click();
    QCOMPARE(f->Texts().last(), QString("计算机中没有发现主锁，无法完成下面操作！返回码：-10192"));
    f->controls.master_key_present = true;
    w.BitBtn22Click();
    QCOMPARE(f->Texts().last(), QString("请新建或打开一工程文件，再进行操作!"));
    QCOMPARE(f->prompt.shown.size(), std::size_t{2});
  }

  void aFailedSaveKeepsTheModifiedMarkAndSaysSo() {
    auto& w = f->Create();
    f->save_names << QString::fromStdString(f->File("demo"));
    w.BitBtn17Click();
    f->dialogs.push_back(EditorTyping("one", {"a=b"}));
    w.BitBtn21Click();
    std::filesystem::remove(f->File("demo.zpr"));
    std::filesystem::create_directory(f->File("demo.zpr"));
    QVERIFY(!w.BitBtn23Click());
    QVERIFY(w.TabSheet4->Project().Modified());
    QVERIFY(w.TabSheet4->BitBtn23->isEnabled());
    QCOMPARE(f->Texts().last(),
             QString::fromStdString("操作文件出错，不能保存到文件：" + f->File("demo.zpr")));

    w.TabSheet4->ComboBox3->setCurrentIndex(1);
    f->prompt.answers = {PromptAnswer::Yes};
    const auto shown = f->prompt.shown.size();
    w.BitBtn22Click();  // the save before compiling fails: no compile
    QCOMPARE(f->prompt.shown.size(), shown + 2);
    QVERIFY(!f->Texts().contains("已完成编译操作！"));
  }

  void openingAProjectShowsTheWarningOnce() {
    keytool::StoreHintChoice(true);
    keytool::WriteProjectFile(f->File("old.zpr"), {{"a", "a=b", "0", "16", "", "t"}});
    auto& w = f->Create();
    f->open_names << QString::fromStdString(f->File("old.zpr"));
    QString hint;
    f->dialogs.push_back([&hint](QDialog& dialog) {
      auto& warning = dynamic_cast<keytool::TFormWarningHint&>(dialog);
      hint = warning.Memo1->toPlainText();
      warning.CheckBox1->setChecked(true);
      warning.BitBtn1Click();
      return warning.result();
    });
    w.BitBtn14Click();
    QVERIFY(hint.startsWith(QString::fromStdString("打开的工程文件：“" + f->File("old.zpr") + "”")));
    QCOMPARE(w.TabSheet4->ListView1->topLevelItemCount(), 1);
    QCOMPARE(w.TabSheet4->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(!keytool::HintEnabled("F"));

    f->open_names << QString::fromStdString(f->File("none.zpr"));
    w.BitBtn14Click();
    QCOMPARE(f->Texts().last(), QString("选择的工程文件名不存在，请重新选择！"));
  }

 private:
  std::unique_ptr<keytool::testing::WindowFixture> f;
};

QTEST_MAIN(ProjectTest)
#include "project_test.moc"
