// The naming dialog for a generated instruction set: its expressions, position and length
// are shown, its name and remark asked for.
#pragma once
#include <QDialog>

#include "set_results.h"

class QLineEdit;
class QPushButton;

namespace keytool {

class TFormAddExpSet : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAddExpSet(AddSetResults& results, QWidget* parent = nullptr);

  QLineEdit* LabeledEdit1;  // 请输入指令集名称：
  QLineEdit* LabeledEdit2;  // 指令集描述与备注：
  QLineEdit* LabeledEdit3;  // 指令集包含表达式：
  QLineEdit* LabeledEdit4;  // 指令集在文件位置：
  QLineEdit* LabeledEdit5;  // 指令集长度：
  QPushButton* BitBtn3;     // 确定
  QPushButton* BitBtn2;     // 取消

 public slots:
  void FormShow();
  void LabeledEdit1Change();
  void BitBtn3Click();
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AddSetResults& results_;
};

}  // namespace keytool
