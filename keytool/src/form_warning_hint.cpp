/*
 * Builds a warning dialog with read-only text and a check box for not showing it again.
 * ShowProjectFileHint fills it and leaves running it to the caller's run_dialog. The button stores
 * the choice and then accepts; a dialog closed in another way does not pass through that step and
 * stores nothing here.
 */
#include "form_warning_hint.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "keytool/hint_flag.h"

namespace keytool {

TFormWarningHint::TFormWarningHint(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormWarningHint"));
  setWindowTitle(QStringLiteral("警告"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("警告！！！"), this);
  title->setObjectName(QStringLiteral("Label1"));
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  title->setStyleSheet(QStringLiteral("color: red;"));
  layout->addWidget(title);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setMinimumSize(420, 120);
  layout->addWidget(Memo1);
  CheckBox1 = new QCheckBox(QStringLiteral("下次不要再显示该对话框"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  layout->addWidget(CheckBox1);
  BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  layout->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormWarningHint::BitBtn1Click);
}

void TFormWarningHint::BitBtn1Click() {
  // The box asks not to show the dialog again, so the stored value is its opposite: ticked stores
  // false.
  StoreHintChoice(!CheckBox1->isChecked());
  accept();
}

void ShowProjectFileHint(const QString& kind, const QString& project_file, bool is_new,
                         const std::function<int(QDialog&)>& run_dialog, QWidget* parent) {
  // The dialog lives on this stack frame, so run_dialog must be finished with it when it returns.
  TFormWarningHint dialog(parent);
  dialog.FHintKind = kind;
  const QString text = QString::fromStdString(ProjectFileHintText(project_file.toStdString(), is_new));
  // Carriage returns in the hint text become line feeds one for one, so a CR LF pair would give an
  // empty line.
  dialog.Memo1->setPlainText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  run_dialog(dialog);
}

}  // namespace keytool
