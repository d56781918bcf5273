/*
 * Shows a warning text with a check box for hiding it in future, and stores that choice when the
 * user confirms. ShowProjectFileHint builds the text and the dialog and leaves running it to the
 * caller's function.
 */
#include "project_file_warning_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "keytool/hint_flag.h"

namespace keytool {

ProjectFileWarningDialog::ProjectFileWarningDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("projectFileWarningDialog"));
  setWindowTitle(QStringLiteral("警告"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("警告！！！"), this);
  title->setObjectName(QStringLiteral("warningTitle"));
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  title->setStyleSheet(QStringLiteral("color: red;"));
  layout->addWidget(title);
  // The text box needs line feeds, so "A\rB" becomes two lines. The replacement works on a copy
  // because text is const.
  auto* warning = new QPlainTextEdit(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
  warning->setObjectName(QStringLiteral("warningText"));
  warning->setReadOnly(true);
  warning->setFrameShape(QFrame::NoFrame);
  warning->setMinimumSize(420, 120);
  layout->addWidget(warning);
  hide_next_time_check_ = new QCheckBox(QStringLiteral("下次不要再显示该对话框"), this);
  hide_next_time_check_->setObjectName(QStringLiteral("hideNextTimeCheck"));
  layout->addWidget(hide_next_time_check_);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &ProjectFileWarningDialog::Confirm);
}

void ProjectFileWarningDialog::Confirm() {
  // The stored value means "show again", hence the negation: a ticked box stores false. Closing
  // the dialog without the button stores nothing.
  StoreHintChoice(!hide_next_time_check_->isChecked());
  accept();
}

// The dialog lives on the stack, so run_dialog must not return before the dialog is finished; its
// result is ignored.
void ShowProjectFileHint(const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent) {
  ProjectFileWarningDialog dialog(QString::fromStdString(ProjectFileHintText(project_file.toStdString(), is_new)),
                                  parent);
  run_dialog(dialog);
}

}  // namespace keytool
