/*
 * Builds the page on which a compiled set is run in the user key and compared with a software
 * evaluation of the same set. A change of the file name drops the listed sets, opening the list
 * reads them again, and choosing one fills in its position and length and enables the run button.
 * Run takes its file, range and inputs from the widgets, shows the key's registers first and then
 * the evaluated ones. The chosen list index must keep matching the set's place in the project
 * file, because the evaluation finds the set by that index.
 */
#include "pages/test_run_page.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

#include "help_topic.h"
#include "keytool/clock_random.h"
#include "keytool/gbk.h"
#include "keytool/int_text.h"
#include "keytool/key_routines.h"
#include "keytool/prompt.h"
#include "page_context.h"
#include "spin_edit.h"

namespace keytool {
namespace {

QLineEdit* Field(const char* name, QWidget* parent, bool read_only, const QString& text = QString()) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(read_only);
  return edit;
}

// One row of the four registers A to D under a caption: inputs start at 0, results empty.
void AddRegisterRow(QGridLayout* grid, QWidget* group, int row, const char* caption,
                    const std::array<QLineEdit**, 4>& edits, const std::array<const char*, 4>& names, bool read_only) {
  grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
  const QString initial = read_only ? QString() : QStringLiteral("0");
  // The edits are passed as pointers to the page's own members, so this loop both creates the
  // fields and assigns the members. Column 0 holds the caption, so register C, with i = 2, lands
  // in column 3.
  for (std::size_t i = 0; i < edits.size(); ++i) {
    *edits[i] = Field(names[i], group, read_only, initial);
    grid->addWidget(*edits[i], row, 1 + static_cast<int>(i));
  }
}

// Gives the field's text in the encoding Qt uses for file names. ListSets and Run both go through
// it, so they look for the same file.
std::string FileName(const QLineEdit* edit) { return QFile::encodeName(edit->text()).toStdString(); }

}  // namespace

// The signal goes out before the base class opens the popup, so a directly connected slot can fill
// the list in time for it to show the new entries.
void DropDownList::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

// The key path is held by reference, so Run sees its current value, and the context must outlive
// the page. Wire comes last because it connects widgets that the build methods create.
TestRunPage::TestRunPage(PageContext& context, ProjectFolderSource project_folder, QWidget* parent)
    : QWidget(parent),
      services_(context.services),
      project_folder_(std::move(project_folder)),
      key_path_(context.key_path) {
  setObjectName(QStringLiteral("testRunPage"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("测试加密指令集"), this);
  group->setObjectName(QStringLiteral("testGroup"));
  auto* grid = new QGridLayout(group);
  BuildFileRows(grid, group);
  BuildRegisterRows(grid, group);
  layout->addWidget(group);
  BuildNote(layout);
  layout->addStretch();
  SetHelpTopic(this, "测试运行的操作.htm");
  Wire();
}

void TestRunPage::BuildFileRows(QGridLayout* grid, QWidget* group) {
  grid->addWidget(new QLabel(QStringLiteral("请输入指令集文件名："), group), 0, 0, 1, 5);
  compiled_file_edit_ = Field("compiledFileEdit", group, false);
  compiled_file_edit_->setAcceptDrops(true);
  // The filter sees drag events before the line edit does, so dropped files reach TakeDroppedFiles
  // instead of being inserted as text.
  compiled_file_edit_->installEventFilter(this);
  grid->addWidget(compiled_file_edit_, 1, 0, 1, 4);
  browse_button_ = new QPushButton(QStringLiteral("浏览…"), group);
  browse_button_->setObjectName(QStringLiteral("browseButton"));
  grid->addWidget(browse_button_, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("指令集名称："), group), 2, 0);
  set_list_ = new DropDownList(group);
  set_list_->setObjectName(QStringLiteral("setList"));
  grid->addWidget(set_list_, 2, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("指令集位置："), group), 3, 0);
  set_position_edit_ = Field("setPositionEdit", group, true);
  grid->addWidget(set_position_edit_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("指令集长度："), group), 3, 2);
  set_length_spin_ = new SpinEdit(16, 100000, 16, 6, group);
  set_length_spin_->setObjectName(QStringLiteral("setLengthSpin"));
  set_length_spin_->setSingleStep(16);
  // The length comes only from the chosen set; the user cannot type one.
  set_length_spin_->setReadOnly(true);
  grid->addWidget(set_length_spin_, 3, 3);
}

void TestRunPage::BuildRegisterRows(QGridLayout* grid, QWidget* group) {
  AddRegisterRow(grid, group, 4, "请给寄存器赋值：", {&input_a_edit_, &input_b_edit_, &input_c_edit_, &input_d_edit_},
                 {"inputAEdit", "inputBEdit", "inputCEdit", "inputDEdit"}, false);
  random_inputs_button_ = new QPushButton(QStringLiteral("随机赋值"), group);
  random_inputs_button_->setObjectName(QStringLiteral("randomInputsButton"));
  run_set_button_ = new QPushButton(QStringLiteral("运算"), group);
  run_set_button_->setObjectName(QStringLiteral("runSetButton"));
  run_set_button_->setEnabled(false);
  grid->addWidget(random_inputs_button_, 5, 3);
  grid->addWidget(run_set_button_, 5, 4);
  AddRegisterRow(grid, group, 6, "加密锁运算结果：",
                 {&key_result_a_edit_, &key_result_b_edit_, &key_result_c_edit_, &key_result_d_edit_},
                 {"keyResultAEdit", "keyResultBEdit", "keyResultCEdit", "keyResultDEdit"}, true);
  AddRegisterRow(grid, group, 7, "正确运算结果为：",
                 {&expected_a_edit_, &expected_b_edit_, &expected_c_edit_, &expected_d_edit_},
                 {"expectedAEdit", "expectedBEdit", "expectedCEdit", "expectedDEdit"}, true);
}

void TestRunPage::BuildNote(QVBoxLayout* layout) {
  preparation_note_ = new QPlainTextEdit(this);
  preparation_note_->setObjectName(QStringLiteral("preparationNote"));
  preparation_note_->setReadOnly(true);
  preparation_note_->setPlainText(
      QStringLiteral("说明：测试前，用户锁存储器的第0至7字节必须已存有与编译该指令集文件时所选自定义密匙相对应的"
                     "解密密匙，本页只读取它。选择指令集文件（.Exp）后，从同一目录下的同名工程文件（.zpr）中选择"
                     "指令集，给寄存器赋值后按“运算”：加密锁运算结果与正确运算结果相同，说明加密锁与指令集文件"
                     "配套无误。"));
  preparation_note_->setFixedHeight(72);
  layout->addWidget(preparation_note_);
}

void TestRunPage::Wire() {
  connect(browse_button_, &QPushButton::clicked, this, &TestRunPage::ChooseCompiledFile);
  connect(compiled_file_edit_, &QLineEdit::textChanged, this, &TestRunPage::ForgetSets);
  connect(set_list_, &DropDownList::dropDown, this, &TestRunPage::ListSets);
  connect(set_list_, &QComboBox::currentIndexChanged, this, &TestRunPage::ShowChosenSet);
  connect(random_inputs_button_, &QPushButton::clicked, this, &TestRunPage::RandomInputs);
  connect(run_set_button_, &QPushButton::clicked, this, &TestRunPage::Run);
}

// Only the text from the last dot on is compared, in upper case: "a.b.exp" gives ".EXP" and is
// taken, while a name without a dot is skipped. Setting the text also triggers ForgetSets when the
// name differs.
void TestRunPage::TakeDroppedFiles(const QStringList& files) {
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".EXP")) compiled_file_edit_->setText(file);
    compiled_file_edit_->selectAll();
  }
}

bool TestRunPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != compiled_file_edit_) return QWidget::eventFilter(watched, event);
  // Qt delivers the drop only if the preceding enter and move events were accepted. Both event
  // classes derive from QDropEvent, so one cast serves for them.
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
      // Links that are not local files are left out; the drop still counts as handled even when no
      // file remains.
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
      TakeDroppedFiles(files);
      drop->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Because signals are blocked, ShowChosenSet does not run here; callers update the position field
// or the run button themselves where they need to.
void TestRunPage::ClearSets() {
  // The names and their entries go together, so that no name outlives its entries.
  const QSignalBlocker block(set_list_);
  set_list_->clear();
  test_sets_.clear();
}

void TestRunPage::ChooseCompiledFile() {
  const CompiledFile named = CheckCompiledFile(compiled_file_edit_->text().toStdString());
  // An empty message means that the field names a usable compiled file, so the dialog starts in
  // its folder.
  const QString folder =
      named.message.empty() ? QFileInfo(QString::fromStdString(named.path)).absolutePath() : project_folder_();
  const QString path = services_.open_file_name(
      window(), {QStringLiteral("选择指令集文件名"), QStringLiteral("指令集文件(*.Exp);;所有文件(*.*)"), {}, {}, folder});
  // An empty path means the dialog was cancelled, and the page keeps its file and sets.
  if (!path.isEmpty()) {
    compiled_file_edit_->setText(path);
    // Choosing the path already in the field emits no textChanged, so the sets are cleared here as
    // well.
    ClearSets();
    run_set_button_->setEnabled(false);
  }
  update();
}

// Runs on each change of the file name, typed or set by code, since the listed sets belong to the
// file named before.
void TestRunPage::ForgetSets() {
  ClearSets();
  set_position_edit_->clear();
}

void TestRunPage::ListSets() {
  ClearSets();
  const TestListing listing = ListTestSets(FileName(compiled_file_edit_));
  {
    // Adding the first item to an empty combo box makes it current. Without the blocker
    // ShowChosenSet would run while test_sets_ is still empty.
    const QSignalBlocker block(set_list_);
    // The names are converted from GBK for display only; test_sets_ keeps the records as listed.
    for (const TestSet& set : listing.sets) set_list_->addItem(QString::fromStdString(GbkToUtf8(set.name)));
    test_sets_ = listing.sets;
    set_list_->setCurrentIndex(-1);  // nothing chosen until the user chooses
  }
  if (!listing.message.empty()) {
    ShowWarning(*services_.prompt, listing.message);
    return;
  }
  run_set_button_->setEnabled(set_list_->currentIndex() >= 0);
}

void TestRunPage::ShowChosenSet() {
  const int i = set_list_->currentIndex();
  run_set_button_->setEnabled(i >= 0);
  // Without a matching entry the position is emptied and the length returns to 16, the same value
  // used when a set's length text is not a number.
  if (i < 0 || static_cast<std::size_t>(i) >= test_sets_.size()) {
    set_position_edit_->clear();
    set_length_spin_->setValue(16);
    return;
  }
  const TestSet& set = test_sets_[static_cast<std::size_t>(i)];
  set_position_edit_->setText(QString::fromStdString(set.position));
  set_length_spin_->setValue(StrToInt(set.length).value_or(16));
}

void TestRunPage::RandomInputs() {
  Randomize();
  for (QLineEdit* edit : {input_a_edit_, input_b_edit_, input_c_edit_, input_d_edit_})
    edit->setText(QString::number(Random(128)));
}

// Checks the key, the file, the choice, the range and the inputs in that order, and stops at the
// first failure with a message, so the key calculates only with inputs that passed.
void TestRunPage::Run() {
  UserPrompt& prompt = *services_.prompt;
  if (!RequireUserKey(*services_.keys, prompt, key_path_, true, kUserKeyVersion)) return;
  // Cleared before the remaining checks, so a run that stops early does not leave expected values
  // from the previous one.
  for (QLineEdit* edit : {expected_a_edit_, expected_b_edit_, expected_c_edit_, expected_d_edit_}) edit->clear();
  const CompiledFile compiled = CheckCompiledFile(FileName(compiled_file_edit_));
  if (!compiled.message.empty()) {
    ShowWarning(prompt, compiled.message);
    return;
  }
  const int chosen = set_list_->currentIndex();
  if (chosen < 0) {
    ShowWarning(prompt, "未选择指令集名称，不能进行测试！");
    return;
  }
  // Position text that is not a number counts as 0, and the range check then decides against the
  // compiled file's size.
  const std::int32_t position = StrToInt(set_position_edit_->text().toStdString()).value_or(0);
  const std::int32_t length = set_length_spin_->ValueOr(16);
  if (!IsRunRange(position, length, compiled.size)) {
    ShowWarning(prompt, "位置或长度标识无效，不能进行测试！");
    return;
  }
  KeyRegisters inputs{};
  const std::pair<QLineEdit*, const char*> fields[] = {
      {input_a_edit_, "A"}, {input_b_edit_, "B"}, {input_c_edit_, "C"}, {input_d_edit_, "D"}};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // A returned refusal is the prompt to show; otherwise the parsed value is in inputs[i], with A
    // at index 0 and D at index 3.
    if (const auto refusal = ReadRegisterInput(fields[i].first->text().toStdString(), fields[i].second, inputs[i])) {
      prompt.Ask(*refusal);
      return;
    }
  }
  KeyAccess& keys = *services_.keys;
  if (const std::int32_t code = keys.e_Ini(key_path_); code != 0) {
    ShowError(prompt, code);
    return;
  }
  // Cal_2 puts its results into the registers it is given, so it works on a copy and the
  // evaluation below still starts from the entered values.
  KeyRegisters key = inputs;
  if (const std::int32_t code = keys.Cal_2(compiled.path, position, length, key, key_path_, kTestRunBlockLimit);
      code != 0) {
    ShowError(prompt, code);
    return;
  }
  for (std::size_t i = 0;
       QLineEdit * edit : {key_result_a_edit_, key_result_b_edit_, key_result_c_edit_, key_result_d_edit_})
    edit->setText(QString::number(key[i++]));
  // The software evaluation comes after the key's results are shown, so they stay visible if it
  // fails. It reads the project file that belongs to the compiled file.
  const Evaluation evaluation =
      EvaluateProjectSet(ProjectFileOf(compiled.path), static_cast<std::size_t>(chosen), inputs);
  if (!evaluation.message.empty()) {
    ShowWarning(prompt, evaluation.message);
    return;
  }
  for (std::size_t i = 0; QLineEdit * edit : {expected_a_edit_, expected_b_edit_, expected_c_edit_, expected_d_edit_})
    edit->setText(QString::number(evaluation.registers[i++]));
}

}  // namespace keytool
