#include "project_file_warning_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "keytool/hint_flag.h"

namespace keytool {

ProjectFileWarningDialog::ProjectFileWarningDialog(QWidget* parent) : QDialog(parent) {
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
  warningText = new QPlainTextEdit(this);
  warningText->setObjectName(QStringLiteral("warningText"));
  warningText->setReadOnly(true);
  warningText->setFrameShape(QFrame::NoFrame);
  warningText->setMinimumSize(420, 120);
  layout->addWidget(warningText);
  hideNextTimeCheck = new QCheckBox(QStringLiteral("下次不要再显示该对话框"), this);
  hideNextTimeCheck->setObjectName(QStringLiteral("hideNextTimeCheck"));
  layout->addWidget(hideNextTimeCheck);
  okButton = new QPushButton(QStringLiteral("确定"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);
  layout->addWidget(okButton, 0, Qt::AlignRight);
  connect(okButton, &QPushButton::clicked, this, &ProjectFileWarningDialog::Confirm);
}

void ProjectFileWarningDialog::Confirm() {
  StoreHintChoice(!hideNextTimeCheck->isChecked());
  accept();
}

void ShowProjectFileHint(const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent) {
  ProjectFileWarningDialog dialog(parent);
  const QString text = QString::fromStdString(ProjectFileHintText(project_file.toStdString(), is_new));
  dialog.warningText->setPlainText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  run_dialog(dialog);
}

}  // namespace keytool
