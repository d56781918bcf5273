// The warning about project files shown after a project was created or opened.
#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace keytool {

class TFormWarningHint : public QDialog {
  Q_OBJECT
 public:
  explicit TFormWarningHint(QWidget* parent = nullptr);

  QString FHintKind;
  QPlainTextEdit* Memo1;
  QCheckBox* CheckBox1;
  QPushButton* BitBtn1;

 public slots:
  void BitBtn1Click();
};

// Shows the project-file warning modally (kind "F").
void ShowProjectFileHint(const QString& kind, const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent);

}  // namespace keytool
