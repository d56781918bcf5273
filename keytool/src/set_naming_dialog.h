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
  // Shows the request's set, with its name and remark to be confirmed or changed.
  explicit SetNamingDialog(const SetNamingRequest& request, QWidget* parent = nullptr);

  // The name and remark once OK accepted them; none while open or after Cancel.
  const std::optional<SetNaming>& Result() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NameChanged();
  void Confirm();

  std::optional<SetNaming> result_;
  QLineEdit* name_edit_;    // "请输入指令集名称："
  QLineEdit* remark_edit_;  // "指令集描述与备注："
  QPushButton* ok_button_;  // "确定"
};

}  // namespace keytool
