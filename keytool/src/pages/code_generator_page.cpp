/*
 * Builds the page on which a custom key, a project file, a language and a function are chosen and
 * handed to CodeGenerator. The widgets themselves hold the choices: Selection reads them back as
 * text, and the hint and the generate button's state follow from that text. Choosing a language
 * refills the function list, and choosing a function loads its notes; both clear the earlier
 * output first. GenerateFunction gives the generator a View, through which results reach the panes
 * and questions reach the user. The project object can be shared with another page, so
 * projectChanged tells listeners to show it again.
 */
#include "pages/code_generator_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "error_box.h"
#include "help_topic.h"
#include "keytool/app_dir.h"
#include "keytool/code_generator.h"
#include "keytool/error_texts.h"
#include "keytool/open_projects.h"
#include "keytool/prompt.h"
#include "keytool/text_lines.h"
#include "keytool_data.h"
#include "page_context.h"
#include "pages/custom_key_group.h"
#include "pages/project_choice.h"
#include "project_busy.h"
#include "set_naming_dialog.h"

namespace keytool {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sets the object name and hands the same pointer back with its own type, so a widget can be
// created, named and assigned in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Texts with the system's CR LF (or CR) line breaks, as a pane shows them.
QString PaneText(const std::string& text) {
  // The pair has to go first: if lone CRs were replaced before it, "a\r\nb" would become "a\n\nb"
  // and show an empty line.
  return Q(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Shows the lines in a pane, one each.
void SetLines(QPlainTextEdit* pane, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  // Joining puts breaks only between lines, so there is no trailing empty line, and an empty list
  // empties the pane.
  pane->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace

// The page's panes and dialogs as the generator sees them.
class CodeGeneratorPage::View final : public GeneratorView {
 public:
  // Keeps only a reference, so a View must not outlive its page; GenerateFunction creates one on
  // the stack for a single run.
  explicit View(CodeGeneratorPage& page) : page_(page) {}
  UserPrompt& Prompt() override { return *page_.services_.prompt; }
  void ShowCode(const std::string& text) override { page_.code_pane_->setPlainText(PaneText(text)); }
  void ShowSample(const std::string& text) override { page_.sample_pane_->setPlainText(PaneText(text)); }
  void ShowKeyList(const std::string& text) override { page_.key_side_set_edit_->setText(Q(text)); }

  std::optional<SetNaming> NameSet(const SetNamingRequest& request) override {
    SetNamingDialog dialog(request, page_.window());
    // The result is read straight after this call, so run_dialog has to return only once the
    // dialog is finished.
    page_.services_.run_dialog(dialog);
    return dialog.Result();
  }

  std::string ChooseModuleFile(const ModuleFileRequest& request) override {
    return page_.services_
        .save_file_name(page_.window(), {Q(request.title), Q(request.filter), Q(request.file_name),
                                         Q(request.default_suffix), QDir::cleanPath(Q(request.folder))})
        .toStdString();
  }

  void OpenNotes(const std::string& path) override {
    // The viewer may give up after this returns, when the page may be gone.
    const QPointer<CodeGeneratorPage> page(&page_);
    // Fetched before the call so that neither the callback nor the check below has to go through
    // page_. The callback takes its captures by value because it may run after this function's
    // locals are gone.
    UserPrompt* prompt = page_.services_.prompt;
    const bool read = page_.services_.open_notes(Q(path), [page, prompt, path] {
      if (page) ShowIoError(*prompt, NotesFailureText(path));
    });
    if (!read) ShowIoError(*prompt, ReadFailureText(path));
  }

  std::string TimeText() override { return SystemTimeText().toStdString(); }

 private:
  CodeGeneratorPage& page_;
};

// The order matters: the group box exists before its rows are parented to it, and the rows before
// the key group is given the generate button. Wire comes last because adding the placeholder items
// changes a combo box's current index; were it connected already, LanguageChosen would use panes
// that BuildPanes has not created yet.
CodeGeneratorPage::CodeGeneratorPage(PageContext& context, QWidget* parent)
    : QWidget(parent), context_(context), services_(context.services) {
  setObjectName(QStringLiteral("codeGeneratorPage"));
  auto* layout = new QVBoxLayout(this);
  key_group_ = new CustomKeyGroup(context.data.custom_keys, services_, this);
  layout->addWidget(key_group_);
  generate_group_ = new QGroupBox(QStringLiteral("生成加密函数库"), this);
  generate_group_->setObjectName(QStringLiteral("generateGroup"));
  auto* grid = new QGridLayout(generate_group_);
  BuildProjectRow(grid);
  BuildChoiceRows(grid);
  key_group_->SetDependentButton(generate_button_, [this] { return IsGeneratorReady(); });
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(generate_group_);
  BuildPanes(layout);
  SetHelpTopic(this, "代码生成器使用.htm");
  SetHelpTopic(key_group_, "密匙管理.htm");
  Wire();
}

void CodeGeneratorPage::BuildProjectRow(QGridLayout* grid) {
  // The text shown here doubles as state: Selection passes it on and ViewProject takes its path
  // from it. Being read-only, it changes only through ProjectChosen.
  project_file_edit_ = Named(new QLineEdit(QString::fromUtf8(kNoProjectText), generate_group_), "projectFileEdit");
  project_file_edit_->setReadOnly(true);
  new_project_button_ = Named(new QPushButton(QStringLiteral("新建…"), generate_group_), "newProjectButton");
  open_project_button_ = Named(new QPushButton(QStringLiteral("打开…"), generate_group_), "openProjectButton");
  view_project_button_ = Named(new QPushButton(QStringLiteral("查看"), generate_group_), "viewProjectButton");
  view_project_button_->setEnabled(false);
  grid->addWidget(new QLabel(QStringLiteral("工程文件："), generate_group_), 0, 0);
  grid->addWidget(project_file_edit_, 0, 1, 1, 3);
  grid->addWidget(new_project_button_, 0, 4);
  grid->addWidget(open_project_button_, 0, 5);
  grid->addWidget(view_project_button_, 0, 6);
}

void CodeGeneratorPage::BuildChoiceRows(QGridLayout* grid) {
  language_list_ = Named(new QComboBox(generate_group_), "languageList");
  // The placeholder sits at index 0, which LoadFunctionList relies on to tell "nothing chosen"
  // from a real language.
  language_list_->addItem(QString::fromUtf8(kNoLanguageText));
  function_list_ = Named(new QComboBox(generate_group_), "functionList");
  function_list_->addItem(QString::fromUtf8(kNoFunctionText));
  generate_button_ = Named(new QPushButton(QStringLiteral("生成函数…"), generate_group_), "generateButton");
  generate_button_->setEnabled(false);
  grid->addWidget(new QLabel(QStringLiteral("开发语言："), generate_group_), 1, 0);
  grid->addWidget(language_list_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("函数："), generate_group_), 1, 2);
  grid->addWidget(function_list_, 1, 3);
  grid->addWidget(generate_button_, 1, 4, 1, 3);
  // Filled by View::ShowKeyList during generation and cleared as soon as another language or
  // function is chosen, so it does not describe an earlier choice.
  key_side_set_edit_ = Named(new QLineEdit(generate_group_), "keySideSetEdit");
  key_side_set_edit_->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("加密表达式："), generate_group_), 2, 0);
  grid->addWidget(key_side_set_edit_, 2, 1, 1, 6);
}

void CodeGeneratorPage::BuildPanes(QVBoxLayout* layout) {
  auto* split = new QVBoxLayout;
  split->setSpacing(0);
  code_pane_ = Named(new QPlainTextEdit(this), "codePane");
  // This fixed height alone decides where the bar lies: the lower pane has the stretch and takes
  // what remains, so DragSplitter needs to change only this value.
  code_pane_->setFixedHeight(192);
  pane_splitter_ = Named(new QFrame(this), "paneSplitter");
  pane_splitter_->setFixedHeight(3);
  pane_splitter_->setCursor(Qt::SplitVCursor);
  // A plain QFrame has no dragging of its own; its mouse events are handled in this page's
  // eventFilter.
  pane_splitter_->installEventFilter(this);
  sample_pane_ = Named(new QPlainTextEdit(this), "samplePane");
  for (QPlainTextEdit* pane : {code_pane_, sample_pane_})
    pane->setTabChangesFocus(true);  // Tab moves on, as in every field
  split->addWidget(code_pane_);
  split->addWidget(pane_splitter_);
  split->addWidget(sample_pane_, 1);
  layout->addLayout(split, 1);
}

void CodeGeneratorPage::Wire() {
  connect(key_group_, &CustomKeyGroup::keyChosen, this, &CodeGeneratorPage::ShowHint);
  connect(key_group_, &CustomKeyGroup::keysChanged, this, &CodeGeneratorPage::keysChanged);
  connect(language_list_, &QComboBox::currentIndexChanged, this, &CodeGeneratorPage::LanguageChosen);
  connect(function_list_, &QComboBox::currentIndexChanged, this, &CodeGeneratorPage::FunctionChosen);
  connect(new_project_button_, &QPushButton::clicked, this, &CodeGeneratorPage::NewProject);
  connect(open_project_button_, &QPushButton::clicked, this, &CodeGeneratorPage::OpenProject);
  connect(view_project_button_, &QPushButton::clicked, this, &CodeGeneratorPage::ViewProject);
  connect(generate_button_, &QPushButton::clicked, this, &CodeGeneratorPage::GenerateFunction);
}

void CodeGeneratorPage::ShowKeys(const std::vector<std::string>& names) { key_group_->Fill(names); }

void CodeGeneratorPage::ShowWelcome(const std::vector<std::string>& lines) { SetLines(sample_pane_, lines); }

void CodeGeneratorPage::ShowLanguages(const std::vector<std::string>& languages) {
  // Without the blocker, clearing and refilling would run LanguageChosen, which empties both
  // panes, including a welcome text already shown.
  const QSignalBlocker block(language_list_);
  language_list_->clear();
  for (const std::string& line : languages) language_list_->addItem(Q(line));
  if (language_list_->count() > 0) language_list_->setCurrentIndex(0);
}

// Placeholders are passed on as they stand, so a missing choice arrives as its placeholder text,
// not as an empty string.
GeneratorSelection CodeGeneratorPage::Selection() const {
  return {key_group_->ChosenName().toStdString(), project_file_edit_->text().toStdString(),
          language_list_->currentText().toStdString(), function_list_->currentText().toStdString()};
}

// The qualifier is needed: inside the class the plain name finds this member, which hides the
// namespace function that takes a selection.
std::string CodeGeneratorPage::GetOperationHint() const { return keytool::GetOperationHint(Selection()); }

bool CodeGeneratorPage::IsGeneratorReady() const { return keytool::IsGeneratorReady(Selection()); }

void CodeGeneratorPage::ShowHint() { code_pane_->setPlainText(PaneText(GetOperationHint())); }

void CodeGeneratorPage::LanguageChosen() {
  // Must precede the hint, since it resets the function choice that the hint depends on and clears
  // the pane the hint is written to.
  LoadFunctionList();
  ShowHint();
}

void CodeGeneratorPage::LoadFunctionList() {
  key_side_set_edit_->clear();
  code_pane_->clear();
  sample_pane_->clear();
  // The refill below ends without a function chosen, and with signals blocked FunctionChosen will
  // not run to update the button.
  generate_button_->setEnabled(false);
  // Clearing the list and adding its first item both change the current index; unblocked,
  // FunctionChosen would run in the middle of the refill.
  const QSignalBlocker block(function_list_);
  function_list_->clear();
  std::vector<std::string> items = {kNoFunctionText};
  // For the placeholder at index 0 no files are looked up: the list keeps its single placeholder
  // item and language_ keeps its previous value.
  if (language_list_->currentIndex() > 0) {
    language_ = LanguageFilesOf(AppDir(), language_list_->currentText().toStdString());
    SetLanguageDir(language_.language_dir);
    items = FunctionListItems(language_.function_sel_file);
  }
  for (const std::string& item : items) function_list_->addItem(Q(item));
  function_list_->setCurrentIndex(0);
}

void CodeGeneratorPage::FunctionChosen() {
  key_side_set_edit_->clear();
  code_pane_->clear();
  sample_pane_->clear();
  generate_button_->setEnabled(IsGeneratorReady());
  // The parts are joined without a separator, so language_dir has to end with its own. A function
  // listed as "Foo" gets its notes from "Foo.des" there.
  const std::string notes = language_.language_dir + function_list_->currentText().toStdString() + ".des";
  // Notes are optional: when the file cannot be read, the pane just stays cleared.
  if (const auto lines = ReadTextLines(notes)) SetLines(code_pane_, *lines);
  if (function_list_->currentText() == QString::fromUtf8(kNoFunctionText)) ShowHint();
}

void CodeGeneratorPage::ProjectChosen(std::shared_ptr<ProjectDocument> project, bool is_new) {
  // The pointer must not be null, as it is dereferenced at once; both callers check before
  // calling. The previous project object is released here, and lives on only if someone else still
  // holds it.
  project_ = std::move(project);
  project_file_edit_->setText(Q(project_->Path()));
  if (is_new) {
    code_pane_->clear();
    sample_pane_->clear();
  }
  // Has to come after the path is set above, because readiness is judged from the text in that
  // edit.
  generate_button_->setEnabled(IsGeneratorReady());
  view_project_button_->setEnabled(true);
  ShowProjectFileWarning(services_, project_->Path(), is_new, window());
  // Replaces whatever the upper pane held, including the usage notes of a function chosen earlier.
  ShowHint();
}

void CodeGeneratorPage::NewProject() {
  // A new project replaces its files: unsaved edits of another page are not dropped without
  // its question.
  if (std::shared_ptr<ProjectDocument> created =
          NewChosenProject(services_, context_.projects, window(), ProjectFolder(*project_), may_replace_))
    ProjectChosen(std::move(created), true);
  emit projectChanged();
}

void CodeGeneratorPage::OpenProject() {
  // An empty path means that no file was chosen, and the current project stays. It also stays when
  // the file cannot be opened, since ProjectChosen is reached only with a valid document.
  const QString path = ChooseProjectFileToOpen(services_, window(), ProjectFolder(*project_));
  if (path.isEmpty()) return;
  // A project that the instruction-set page has open is shared with its unsaved edits.
  std::shared_ptr<ProjectDocument> opened = context_.projects.Share(path.toStdString());
  if (!opened) {
    ShowIoError(*services_.prompt, ReadFailureText(path.toStdString()));
    return;
  }
  ProjectChosen(std::move(opened), false);
}

void CodeGeneratorPage::ViewProject() {
  const QString path = project_file_edit_->text();
  // Both checks are needed: the document can still be open in memory after its file was deleted or
  // moved on disk.
  if (!project_->IsOpen() || !QFileInfo(path).isFile()) {
    ShowWarning(*services_.prompt, "当前的工程文件不存在，请重新打开或新建一工程文件！");
    return;
  }
  emit projectViewRequested(path, key_group_->ChosenName(), key_group_->ChosenIndex());
}

void CodeGeneratorPage::GenerateFunction() {
  // The project may be the one open on the instruction-set page, whose list then shows the new set.
  if (context_.compiler && context_.master_key) {
    // The view and the input are locals that the lambda below captures by reference, so
    // UnlessProjectBusy must run it before returning, not queue it for later.
    View view(*this);
    const GeneratorInput input{language_, function_list_->currentText().toStdString(), key_group_->Code1(),
                               key_group_->Code2()};
    UnlessProjectBusy(*services_.prompt, [&] {
      CodeGenerator(GeneratorServices{*context_.compiler, *context_.master_key, random_, view, *project_}, input)
          .GenerateFunction();
    });
  }
  // Emitted on every path, even when the compiler or master key is absent and nothing was
  // generated, so listeners must tolerate an unchanged project.
  emit projectChanged();
}

// Works in global coordinates because the bar receives the moves while the pointer is over one of
// the panes. A pointer left or right of both panes changes nothing either.
void CodeGeneratorPage::DragSplitter(const QPoint& global) {
  // Over the upper pane the bar follows the pointer, down to 31 pixels; over the lower pane
  // it goes down by the pointer's depth while that pane is taller than 30; over the bar
  // itself nothing moves.
  const QPoint in_code_pane = code_pane_->mapFromGlobal(global);
  const QPoint in_sample_pane = sample_pane_->mapFromGlobal(global);
  if (code_pane_->rect().contains(in_code_pane)) {
    // A pointer at y = 120 makes the pane 120 high; at y = 30 the height stays as it was.
    if (in_code_pane.y() > 30) code_pane_->setFixedHeight(in_code_pane.y());
  } else if (sample_pane_->rect().contains(in_sample_pane)) {
    // With the upper pane at 192 and the pointer 10 pixels into the lower one, the new height is
    // 202. The bar's lower edge then lies right above the pointer, so a further move at the same
    // spot adds 0.
    if (sample_pane_->height() > 30) code_pane_->setFixedHeight(code_pane_->height() + in_sample_pane.y());
  }
}

// Handled mouse events return true and go no further than this filter; the bar's other events, and
// those of other objects, go to the base class.
bool CodeGeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pane_splitter_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: splitter_dragging_ = true; return true;
      case QEvent::MouseMove:
        // The flag limits dragging to moves between a press and a release on the bar; other moves
        // are swallowed without effect.
        if (splitter_dragging_) DragSplitter(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: splitter_dragging_ = false; return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace keytool
