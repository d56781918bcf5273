// The test page "测试运行": runs one compiled set of a compiled file in the user key and
// shows the key's registers beside the software evaluation of the same set.
#pragma once
#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "keytool/test_run.h"
#include "services.h"

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace keytool {

class SpinEdit;
struct PageContext;

// A drop-down list that tells when it is about to drop down, so that it can be filled.
class DropDownList : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
 signals:
  void dropDown();
};

class TestRunPage : public QWidget {
  Q_OBJECT
 public:
  // Where the open dialog looks when the field names no compiled file: the folder of a
  // project that a page has open, or empty text.
  using ProjectFolderSource = std::function<QString()>;
  // context: what the pages share (the key path that the key refresh keeps).
  TestRunPage(PageContext& context, ProjectFolderSource project_folder, QWidget* parent);

  // The sets listed from the project file, as its records give them.
  const std::vector<TestSet>& ListedSets() const { return test_sets_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFileRows(QGridLayout* grid, QWidget* group);
  void BuildRegisterRows(QGridLayout* grid, QWidget* group);
  void BuildNote(QVBoxLayout* layout);
  void Wire();
  // Of the files dropped, the last compiled file (.Exp in any case) becomes the file name,
  // which is then selected.
  void TakeDroppedFiles(const QStringList& files);
  // The open dialog, in the folder of the compiled file the field names, or else in the
  // project folder.
  void ChooseCompiledFile();
  void ListSets();
  void RandomInputs();
  void Run();
  void ForgetSets();
  void ShowChosenSet();
  void ClearSets();

  KeytoolServices services_;
  ProjectFolderSource project_folder_;
  const std::string& key_path_;
  std::vector<TestSet> test_sets_;  // one for every name in the set list, in its order

  QLineEdit* compiled_file_edit_;  // "请输入指令集文件名：" the compiled file; .Exp files may be dropped here
  QPushButton* browse_button_;     // "浏览…"
  DropDownList* set_list_;         // "指令集名称：" the project's sets, filled when it drops down
  QLineEdit* set_position_edit_;   // "指令集位置：" the chosen set's position
  SpinEdit* set_length_spin_;      // "指令集长度：" the chosen set's length
  QLineEdit* input_a_edit_;        // "请给寄存器赋值：" A
  QLineEdit* input_b_edit_;        //   B
  QLineEdit* input_c_edit_;        //   C
  QLineEdit* input_d_edit_;        //   D
  QPushButton* random_inputs_button_;  // "随机赋值"
  QPushButton* run_set_button_;        // "运算", enabled while a set is chosen
  QLineEdit* key_result_a_edit_;       // "加密锁运算结果：" A
  QLineEdit* key_result_b_edit_;       //   B
  QLineEdit* key_result_c_edit_;       //   C
  QLineEdit* key_result_d_edit_;       //   D
  QLineEdit* expected_a_edit_;         // "正确运算结果为：" A
  QLineEdit* expected_b_edit_;         //   B
  QLineEdit* expected_c_edit_;         //   C
  QLineEdit* expected_d_edit_;         //   D
  QPlainTextEdit* preparation_note_;   // note on preparing the user key
};

}  // namespace keytool
