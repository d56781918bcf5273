// The naming dialog for a generated instruction set: its expressions, position and length
// are shown, its name and remark asked for.
#pragma once
#include <QDialog>
#include <optional>

#include "keytool/code_generator.h"

class QLineEdit;
class QPushButton;

namespace keytool {

class SetNamingDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SetNamingDialog(QWidget* parent = nullptr);

  // The name and remark once OK accepted them; none while open or after Cancel.
  const std::optional<SetNaming>& Result() const { return result_; }

  QLineEdit* nameEdit;         // 请输入指令集名称：
  QLineEdit* remarkEdit;       // 指令集描述与备注：
  QLineEdit* expressionsEdit;  // 指令集包含表达式：
  QLineEdit* positionEdit;     // 指令集在文件位置：
  QLineEdit* lengthEdit;       // 指令集长度：
  QPushButton* okButton;       // 确定
  QPushButton* cancelButton;   // 取消

 public slots:
  void Shown();
  void NameChanged();
  void Confirm();
  void Cancel();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<SetNaming> result_;
};

}  // namespace keytool
