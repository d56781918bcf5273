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

#include "keytool/clock_random.h"
#include "keytool/gbk.h"
#include "keytool/int_text.h"
#include "keytool/key_routines.h"
#include "keytool/prompt.h"
#include "keytool/test_run.h"
#include "spin_edit.h"

namespace keytool {
namespace {

QLineEdit* Field(const char* name, QWidget* parent, bool read_only, const QString& text = QString()) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(read_only);
  return edit;
}

std::string FileName(const QLineEdit* edit) { return QFile::encodeName(edit->text()).toStdString(); }

}  // namespace

void DropDownList::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

TestRunPage::TestRunPage(const KeytoolServices& services, QStringList& test_sets, const std::string& key_path,
                         QWidget* parent)
    : QWidget(parent), services_(services), test_sets_(test_sets), key_path_(key_path) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("测试加密指令集"), this);
  group->setObjectName(QStringLiteral("GroupBox7"));
  auto* grid = new QGridLayout(group);

  grid->addWidget(new QLabel(QStringLiteral("请输入指令集文件名："), group), 0, 0, 1, 5);
  LabeledEdit1 = Field("LabeledEdit1", group, false);
  LabeledEdit1->setAcceptDrops(true);
  LabeledEdit1->installEventFilter(this);
  grid->addWidget(LabeledEdit1, 1, 0, 1, 4);
  BitBtn15 = new QPushButton(QStringLiteral("浏览…"), group);
  BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
  grid->addWidget(BitBtn15, 1, 4);

  grid->addWidget(new QLabel(QStringLiteral("指令集名称："), group), 2, 0);
  ComboBox7 = new DropDownList(group);
  ComboBox7->setObjectName(QStringLiteral("ComboBox7"));
  grid->addWidget(ComboBox7, 2, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("指令集位置："), group), 3, 0);
  Edit22 = Field("Edit22", group, true);
  grid->addWidget(Edit22, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("指令集长度："), group), 3, 2);
  SpinEdit4 = new SpinEdit(16, 100000, 16, 6, group);
  SpinEdit4->setObjectName(QStringLiteral("SpinEdit4"));
  SpinEdit4->setSingleStep(16);
  SpinEdit4->setReadOnly(true);
  grid->addWidget(SpinEdit4, 3, 3);

  const auto registers = [&](int row, const char* caption, QLineEdit*& a, const char* a_name, QLineEdit*& b,
                             const char* b_name, QLineEdit*& c, const char* c_name, QLineEdit*& d,
                             const char* d_name, bool read_only) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
    const QString initial = read_only ? QString() : QStringLiteral("0");
    a = Field(a_name, group, read_only, initial);
    b = Field(b_name, group, read_only, initial);
    c = Field(c_name, group, read_only, initial);
    d = Field(d_name, group, read_only, initial);
    for (int i = 0; QLineEdit* edit : {a, b, c, d}) grid->addWidget(edit, row, 1 + i++);
  };
  registers(4, "请给寄存器赋值：", Edit6, "Edit6", Edit9, "Edit9", Edit13, "Edit13", Edit18, "Edit18", false);
  BitBtn11 = new QPushButton(QStringLiteral("随机赋值"), group);
  BitBtn11->setObjectName(QStringLiteral("BitBtn11"));
  BitBtn16 = new QPushButton(QStringLiteral("运算"), group);
  BitBtn16->setObjectName(QStringLiteral("BitBtn16"));
  BitBtn16->setEnabled(false);
  grid->addWidget(BitBtn11, 5, 3);
  grid->addWidget(BitBtn16, 5, 4);
  registers(6, "加密锁运算结果：", Edit21, "Edit21", Edit24, "Edit24", Edit25, "Edit25", Edit26, "Edit26", true);
  registers(7, "正确运算结果为：", Edit2, "Edit2", Edit3, "Edit3", Edit4, "Edit4", Edit10, "Edit10", true);
  layout->addWidget(group);

  Memo6 = new QPlainTextEdit(this);
  Memo6->setObjectName(QStringLiteral("Memo6"));
  Memo6->setReadOnly(true);
  Memo6->setPlainText(QStringLiteral(
      "说明：测试前，用户锁存储器的第0至7字节必须已存有与编译该指令集文件时所选自定义密匙相对应的"
      "解密密匙，本页只读取它。选择指令集文件（.Exp）后，从同一目录下的同名工程文件（.zpr）中选择"
      "指令集，给寄存器赋值后按“运算”：加密锁运算结果与正确运算结果相同，说明加密锁与指令集文件"
      "配套无误。"));
  Memo6->setFixedHeight(72);
  layout->addWidget(Memo6);
  layout->addStretch();
}

void TestRunPage::TakeDroppedFiles(const QStringList& files) {
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".EXP")) LabeledEdit1->setText(file);
    LabeledEdit1->selectAll();
  }
}

bool TestRunPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != LabeledEdit1) return QWidget::eventFilter(watched, event);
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
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
      emit filesDropped(files);
      drop->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TestRunPage::ClearSets() {
  // The names and their entries go together, so that no name outlives its entries.
  const QSignalBlocker block(ComboBox7);
  ComboBox7->clear();
  test_sets_.clear();
}

void TestRunPage::ChooseCompiledFile(const QString& project_folder) {
  const CompiledFile named = CheckCompiledFile(LabeledEdit1->text().toStdString());
  const QString folder =
      named.message.empty() ? QFileInfo(QString::fromStdString(named.path)).absolutePath() : project_folder;
  const QString path = services_.open_file_name(
      window(), {QStringLiteral("选择指令集文件名"), QStringLiteral("指令集文件(*.Exp);;所有文件(*.*)"), {}, {}, folder});
  if (!path.isEmpty()) {
    LabeledEdit1->setText(path);
    ClearSets();
    BitBtn16->setEnabled(false);
  }
  update();
}

void TestRunPage::ForgetSets() {
  ClearSets();
  Edit22->clear();
}

void TestRunPage::ListSets() {
  ClearSets();
  const TestListing listing = ListTestSets(FileName(LabeledEdit1));
  {
    const QSignalBlocker block(ComboBox7);
    for (const TestSet& set : listing.sets) {
      ComboBox7->addItem(QString::fromStdString(GbkToUtf8(set.name)));
      test_sets_ << QString::fromStdString(GbkToUtf8(set.name)) << QString::fromStdString(set.position)
                 << QString::fromStdString(set.length);
    }
    ComboBox7->setCurrentIndex(-1);  // nothing chosen until the user chooses
  }
  if (!listing.message.empty()) {
    ShowWarning(*services_.prompt, listing.message);
    return;
  }
  BitBtn16->setEnabled(ComboBox7->currentIndex() >= 0);
}

void TestRunPage::ShowChosenSet() {
  const int i = ComboBox7->currentIndex();
  BitBtn16->setEnabled(i >= 0);
  if (i < 0 || 3 * i + 2 >= test_sets_.size()) {
    Edit22->clear();
    SpinEdit4->setValue(16);
    return;
  }
  Edit22->setText(test_sets_[3 * i + 1]);
  SpinEdit4->setValue(StrToInt(test_sets_[3 * i + 2].toStdString()).value_or(16));
}

void TestRunPage::RandomInputs() {
  Randomize();
  for (QLineEdit* edit : {Edit6, Edit9, Edit13, Edit18}) edit->setText(QString::number(Random(128)));
}

void TestRunPage::Run() {
  UserPrompt& prompt = *services_.prompt;
  if (!RequireUserKey(*services_.keys, prompt, key_path_, true, kUserKeyVersion)) return;
  for (QLineEdit* edit : {Edit2, Edit3, Edit4, Edit10}) edit->clear();
  const CompiledFile compiled = CheckCompiledFile(FileName(LabeledEdit1));
  if (!compiled.message.empty()) {
    ShowWarning(prompt, compiled.message);
    return;
  }
  const int chosen = ComboBox7->currentIndex();
  if (chosen < 0) {
    ShowWarning(prompt, "未选择指令集名称，不能进行测试！");
    return;
  }
  const std::int32_t position = StrToInt(Edit22->text().toStdString()).value_or(0);
  const std::int32_t length = SpinEdit4->ValueOr(16);
  if (!IsRunRange(position, length, compiled.size)) {
    ShowWarning(prompt, "位置或长度标识无效，不能进行测试！");
    return;
  }
  KeyRegisters inputs{};
  const std::pair<QLineEdit*, const char*> fields[] = {{Edit6, "A"}, {Edit9, "B"}, {Edit13, "C"}, {Edit18, "D"}};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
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
  KeyRegisters key = inputs;
  if (const std::int32_t code = keys.Cal_2(compiled.path, position, length, key, key_path_, kTestRunBlockLimit);
      code != 0) {
    ShowError(prompt, code);
    return;
  }
  for (std::size_t i = 0; QLineEdit* edit : {Edit21, Edit24, Edit25, Edit26}) edit->setText(QString::number(key[i++]));
  const Evaluation evaluation =
      EvaluateProjectSet(ProjectFileOf(compiled.path), static_cast<std::size_t>(chosen), inputs);
  if (!evaluation.message.empty()) {
    ShowWarning(prompt, evaluation.message);
    return;
  }
  for (std::size_t i = 0; QLineEdit* edit : {Edit2, Edit3, Edit4, Edit10})
    edit->setText(QString::number(evaluation.registers[i++]));
}

}  // namespace keytool
