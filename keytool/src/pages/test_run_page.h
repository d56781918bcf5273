// The test page "测试运行": runs one compiled set of a compiled file in the user key and
// shows the key's registers beside the software evaluation of the same set.
#pragma once
#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <string>

#include "services.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace keytool {

class SpinEdit;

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
  // test_sets: the main window's FTestSets, name, position and length for every listed set.
  // key_path: keytool's one KeyPath, which the key refresh keeps.
  TestRunPage(const KeytoolServices& services, QStringList& test_sets, const std::string& key_path,
              QWidget* parent);

  QLineEdit* LabeledEdit1;   // "请输入指令集文件名：" the compiled file; .Exp files may be dropped here
  QPushButton* BitBtn15;     // "浏览…"
  DropDownList* ComboBox7;   // "指令集名称：" the project's sets, filled when it drops down
  QLineEdit* Edit22;         // "指令集位置：" the chosen set's position
  SpinEdit* SpinEdit4;       // "指令集长度：" the chosen set's length
  QLineEdit* Edit6;          // "请给寄存器赋值：" A
  QLineEdit* Edit9;          //   B
  QLineEdit* Edit13;         //   C
  QLineEdit* Edit18;         //   D
  QPushButton* BitBtn11;     // "随机赋值"
  QPushButton* BitBtn16;     // "运算", enabled while a set is chosen
  QLineEdit* Edit21;         // "加密锁运算结果：" A
  QLineEdit* Edit24;         //   B
  QLineEdit* Edit25;         //   C
  QLineEdit* Edit26;         //   D
  QLineEdit* Edit2;          // "正确运算结果为：" A
  QLineEdit* Edit3;          //   B
  QLineEdit* Edit4;          //   C
  QLineEdit* Edit10;         //   D
  QPlainTextEdit* Memo6;     // note on preparing the user key

  // Of the files dropped, the last compiled file (.Exp in any case) becomes the file name,
  // which is then selected.
  void TakeDroppedFiles(const QStringList& files);
  // The open dialog, in the folder of the compiled file the field names, or else in
  // project_folder.
  void ChooseCompiledFile(const QString& project_folder);
  void ForgetSets();
  void ListSets();
  void ShowChosenSet();
  void RandomInputs();
  void Run();

 signals:
  void filesDropped(const QStringList& files);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearSets();
  KeytoolServices services_;
  QStringList& test_sets_;
  const std::string& key_path_;
};

}  // namespace keytool
