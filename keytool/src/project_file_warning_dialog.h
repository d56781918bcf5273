// The warning about project files shown after a project was created or opened.
#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;

namespace keytool {

class ProjectFileWarningDialog : public QDialog {
  Q_OBJECT
 public:
  // text: the warning, its lines broken by CR.
  explicit ProjectFileWarningDialog(const QString& text, QWidget* parent = nullptr);

 private:
  void Confirm();

  QCheckBox* hide_next_time_check_;  // "下次不要再显示该对话框"
};

// Shows the project-file warning modally.
void ShowProjectFileHint(const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent);

}  // namespace keytool
