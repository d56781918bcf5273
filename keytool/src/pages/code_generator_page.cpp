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
#include "form_add_exp_set.h"
#include "keytool/app_dir.h"
#include "keytool/code_generator.h"
#include "keytool/error_texts.h"
#include "keytool/open_projects.h"
#include "keytool/prompt.h"
#include "keytool/text_lines.h"
#include "pages/custom_key_group.h"
#include "pages/project_choice.h"
#include "set_results.h"

namespace keytool {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Texts with the system's CR LF (or CR) line breaks, as a pane shows them.
QString PaneText(const std::string& text) {
  return Q(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// The page's panes and dialogs as the generator sees them.
class CodeGeneratorPage::View final : public GeneratorView {
 public:
  explicit View(CodeGeneratorPage& page) : page_(page) {}
  UserPrompt& Prompt() override { return *page_.services_.prompt; }
  void ShowCode(const std::string& text) override { page_.Memo3->setPlainText(PaneText(text)); }
  void ShowSample(const std::string& text) override { page_.Memo4->setPlainText(PaneText(text)); }
  void ShowKeyList(const std::string& text) override { page_.Edit5->setText(Q(text)); }

  std::optional<SetNaming> NameSet(const SetNamingRequest& request) override {
    TFormAddExpSet dialog(page_.results_, page_.window());
    dialog.LabeledEdit1->setText(Q(request.name));
    dialog.LabeledEdit2->setText(Q(request.remark));
    dialog.LabeledEdit3->setText(Q(request.expressions));
    dialog.LabeledEdit4->setText(QString::number(request.position));
    dialog.LabeledEdit5->setText(QString::number(request.length));
    page_.results_.FAddSetAccepted = false;
    page_.services_.run_dialog(dialog);
    if (!page_.results_.FAddSetAccepted) return std::nullopt;
    return SetNaming{page_.results_.FAddSetName.toStdString(), page_.results_.FAddSetRemark.toStdString()};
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

CodeGeneratorPage::CodeGeneratorPage(CustomKeyStore& keys, OpenProjects& projects, const KeytoolServices& services,
                                     AddSetResults& results, QWidget* parent)
    : QWidget(parent), services_(services), results_(results), projects_(projects) {
  auto* layout = new QVBoxLayout(this);
  KeyGroup = new CustomKeyGroup({"ComboBox1", "Edit7", "Edit8", "BitBtn4", "BitBtn5", "BitBtn8"}, keys,
                                services, this);
  KeyGroup->Expose(ComboBox1, Edit7, Edit8, BitBtn4, BitBtn5, BitBtn8);
  layout->addWidget(KeyGroup);

  GroupBox2 = new QGroupBox(QStringLiteral("生成加密函数库"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* grid = new QGridLayout(GroupBox2);
  const auto named = [](QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
  };
  const auto button = [&](QPushButton*& target, const char* name, const char* caption) {
    target = new QPushButton(QString::fromUtf8(caption), GroupBox2);
    named(target, name);
  };
  Edit1 = new QLineEdit(QString::fromUtf8(kNoProjectText), GroupBox2);
  named(Edit1, "Edit1");
  Edit1->setReadOnly(true);
  button(BitBtn1, "BitBtn1", "新建…");
  button(BitBtn6, "BitBtn6", "打开…");
  button(BitBtn10, "BitBtn10", "查看");
  BitBtn10->setEnabled(false);
  grid->addWidget(new QLabel(QStringLiteral("工程文件："), GroupBox2), 0, 0);
  grid->addWidget(Edit1, 0, 1, 1, 3);
  grid->addWidget(BitBtn1, 0, 4);
  grid->addWidget(BitBtn6, 0, 5);
  grid->addWidget(BitBtn10, 0, 6);

  ComboBox5 = new QComboBox(GroupBox2);
  named(ComboBox5, "ComboBox5");
  ComboBox5->addItem(QString::fromUtf8(kNoLanguageText));
  ComboBox6 = new QComboBox(GroupBox2);
  named(ComboBox6, "ComboBox6");
  ComboBox6->addItem(QString::fromUtf8(kNoFunctionText));
  button(BitBtn3, "BitBtn3", "生成函数…");
  BitBtn3->setEnabled(false);
  grid->addWidget(new QLabel(QStringLiteral("开发语言："), GroupBox2), 1, 0);
  grid->addWidget(ComboBox5, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("函数："), GroupBox2), 1, 2);
  grid->addWidget(ComboBox6, 1, 3);
  grid->addWidget(BitBtn3, 1, 4, 1, 3);

  Edit5 = new QLineEdit(GroupBox2);
  named(Edit5, "Edit5");
  Edit5->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("加密表达式："), GroupBox2), 2, 0);
  grid->addWidget(Edit5, 2, 1, 1, 6);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(GroupBox2);

  auto* split = new QVBoxLayout;
  split->setSpacing(0);
  Memo3 = new QPlainTextEdit(this);
  named(Memo3, "Memo3");
  Memo3->setFixedHeight(192);
  Panel2 = new QFrame(this);
  named(Panel2, "Panel2");
  Panel2->setFixedHeight(3);
  Panel2->setCursor(Qt::SplitVCursor);
  Panel2->installEventFilter(this);
  Memo4 = new QPlainTextEdit(this);
  named(Memo4, "Memo4");
  for (QPlainTextEdit* pane : {Memo3, Memo4}) pane->setTabChangesFocus(true);  // Tab moves on, as in every field
  split->addWidget(Memo3);
  split->addWidget(Panel2);
  split->addWidget(Memo4, 1);
  layout->addLayout(split, 1);
}

void CodeGeneratorPage::AttachControls(CompilerControl* compiler, MasterKeyControl* master_key) {
  compiler_ = compiler;
  master_key_ = master_key;
}

GeneratorSelection CodeGeneratorPage::Selection() const {
  return {ComboBox1->currentText().toStdString(), Edit1->text().toStdString(), ComboBox5->currentText().toStdString(),
          ComboBox6->currentText().toStdString()};
}

std::string CodeGeneratorPage::GetOperationHint() const { return keytool::GetOperationHint(Selection()); }

bool CodeGeneratorPage::IsGeneratorReady() const { return keytool::IsGeneratorReady(Selection()); }

void CodeGeneratorPage::ShowHint() { Memo3->setPlainText(PaneText(GetOperationHint())); }

void CodeGeneratorPage::LanguageChosen() {
  LoadFunctionList();
  ShowHint();
}

void CodeGeneratorPage::LoadFunctionList() {
  Edit5->clear();
  Memo3->clear();
  Memo4->clear();
  BitBtn3->setEnabled(false);
  const QSignalBlocker block(ComboBox6);
  ComboBox6->clear();
  std::vector<std::string> items = {kNoFunctionText};
  if (ComboBox5->currentIndex() > 0) {
    language_ = LanguageFilesOf(AppDir(), ComboBox5->currentText().toStdString());
    SetLanguageDir(language_.language_dir);
    items = FunctionListItems(language_.function_sel_file);
  }
  for (const std::string& item : items) ComboBox6->addItem(Q(item));
  ComboBox6->setCurrentIndex(0);
}

void CodeGeneratorPage::FunctionChosen() {
  Edit5->clear();
  Memo3->clear();
  Memo4->clear();
  BitBtn3->setEnabled(IsGeneratorReady());
  const std::string notes = language_.language_dir + ComboBox6->currentText().toStdString() + ".des";
  if (const auto lines = ReadTextLines(notes)) {
    QStringList text;
    for (const std::string& line : *lines) text << Q(line);
    Memo3->setPlainText(text.join(QLatin1Char('\n')));
  }
  if (ComboBox6->currentText() == QString::fromUtf8(kNoFunctionText)) ShowHint();
}

void CodeGeneratorPage::ProjectChosen(std::shared_ptr<ProjectDocument> project, bool is_new) {
  project_ = std::move(project);
  Edit1->setText(Q(project_->Path()));
  if (is_new) {
    Memo3->clear();
    Memo4->clear();
  }
  BitBtn3->setEnabled(IsGeneratorReady());
  BitBtn10->setEnabled(true);
  ShowProjectFileWarning(services_, project_->Path(), is_new, window());
  ShowHint();
}

void CodeGeneratorPage::NewProject(const MayReplaceProject& may_replace) {
  if (std::shared_ptr<ProjectDocument> created =
          NewChosenProject(services_, projects_, window(), ProjectFolder(*project_), may_replace))
    ProjectChosen(std::move(created), true);
}

void CodeGeneratorPage::OpenProject() {
  const QString path = ChooseProjectFileToOpen(services_, window(), ProjectFolder(*project_));
  if (path.isEmpty()) return;
  // A project that the instruction-set page has open is shared with its unsaved edits.
  std::shared_ptr<ProjectDocument> opened = projects_.Share(path.toStdString());
  if (!opened) {
    ShowIoError(*services_.prompt, ReadFailureText(path.toStdString()));
    return;
  }
  ProjectChosen(std::move(opened), false);
}

QString CodeGeneratorPage::ProjectToView() {
  const QString path = Edit1->text();
  if (!project_->IsOpen() || !QFileInfo(path).isFile()) {
    ShowWarning(*services_.prompt, "当前的工程文件不存在，请重新打开或新建一工程文件！");
    return {};
  }
  return path;
}

void CodeGeneratorPage::GenerateFunction() {
  if (!compiler_ || !master_key_) return;
  View view(*this);
  const GeneratorInput input{language_, ComboBox6->currentText().toStdString(), Edit7->text().toStdString(),
                             Edit8->text().toStdString()};
  CodeGenerator(GeneratorServices{*compiler_, *master_key_, random_, view, *project_}, input).GenerateFunction();
}

bool CodeGeneratorPage::Memo3DragOver(QObject* source, int y) {
  if (source != Panel2 || y <= 30) return false;
  Memo3->setFixedHeight(y);
  return true;
}

bool CodeGeneratorPage::Memo4DragOver(QObject* source, int y) {
  if (source != Panel2 || Memo4->height() <= 30) return false;
  Memo3->setFixedHeight(Memo3->height() + y);
  return true;
}

bool CodeGeneratorPage::Panel2DragOver(QObject* source) { return source == Panel2; }

void CodeGeneratorPage::DragSplitter(const QPoint& global) {
  const QPoint in_memo3 = Memo3->mapFromGlobal(global);
  const QPoint in_memo4 = Memo4->mapFromGlobal(global);
  if (Memo3->rect().contains(in_memo3))
    Memo3DragOver(Panel2, in_memo3.y());
  else if (Memo4->rect().contains(in_memo4))
    Memo4DragOver(Panel2, in_memo4.y());
  else
    Panel2DragOver(Panel2);
}

bool CodeGeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel2) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: splitter_dragging_ = true; return true;
      case QEvent::MouseMove:
        if (splitter_dragging_) DragSplitter(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: splitter_dragging_ = false; return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace keytool
