// The warning about project files shown after a project was created or opened.
#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace keytool {

class ProjectFileWarningDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProjectFileWarningDialog(QWidget* parent = nullptr);

  QPlainTextEdit* warningText;
  QCheckBox* hideNextTimeCheck;
  QPushButton* okButton;

 public slots:
  void Confirm();
};

// Shows the project-file warning modally.
void ShowProjectFileHint(const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent);

}  // namespace keytool
