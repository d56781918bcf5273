/*
 * Asks for a name and a remark for an instruction set and shows three more values read-only.
 * Showing the dialog clears the acceptance flag, a name that is not blank enables the confirm
 * button, and confirming writes both texts to the caller's results object before closing. Enter
 * leads from the name to the remark and from there to the default button.
 */
#include "form_add_exp_set.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace keytool {

TFormAddExpSet::TFormAddExpSet(AddSetResults& results, QWidget* parent)
    : QDialog(parent), results_(results) {
  setObjectName(QStringLiteral("FormAddExpSet"));
  setWindowTitle(QStringLiteral("添加指令集"));
  auto* layout = new QFormLayout(this);
  // Adds one labelled row to the form, so the order of the calls is the order on screen. Labels
  // are converted from UTF-8 because they hold Chinese text.
  const auto add = [&](const char* name, const char* label, bool read_only) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(read_only);
    layout->addRow(QString::fromUtf8(label), edit);
    return edit;
  };
  LabeledEdit1 = add("LabeledEdit1", "请输入指令集名称：", false);
  LabeledEdit2 = add("LabeledEdit2", "指令集描述与备注：", false);
  LabeledEdit3 = add("LabeledEdit3", "指令集包含表达式：", true);
  LabeledEdit4 = add("LabeledEdit4", "指令集在文件位置：", true);
  LabeledEdit5 = add("LabeledEdit5", "指令集长度：", true);
  auto* buttons = new QHBoxLayout;
  BitBtn3 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setEnabled(false);
  BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* button : {BitBtn3, BitBtn2}) {
    // Keeps a focused button from taking over the role of default button, which is given to
    // BitBtn3 alone.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  // Enter in the remark confirms (Enter in the name moves on to the remark).
  BitBtn3->setDefault(true);
  // Wide enough for the eight statements of a generated set.
  setMinimumWidth(520);
  layout->addRow(buttons);
  // Without the filter, Enter in the name would press the default button and close the dialog
  // before a remark could be typed.
  LabeledEdit1->installEventFilter(this);
  connect(LabeledEdit1, &QLineEdit::textChanged, this, &TFormAddExpSet::LabeledEdit1Change);
  connect(BitBtn3, &QPushButton::clicked, this, &TFormAddExpSet::BitBtn3Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFormAddExpSet::BitBtn2Click);
}

void TFormAddExpSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Skips show events from the window system, such as a restore after minimising, which are not a
  // new opening.
  if (!event->spontaneous()) FormShow();
}

// Cancelling writes nothing, so the flag cleared here is what tells the caller that no set was
// accepted.
void TFormAddExpSet::FormShow() { results_.FAddSetAccepted = false; }

void TFormAddExpSet::LabeledEdit1Change() {
  // Blanks alone do not count as a name. While the button is disabled, Enter in the remark does
  // nothing either.
  BitBtn3->setEnabled(!LabeledEdit1->text().trimmed().isEmpty());
}

bool TFormAddExpSet::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the name moves on to the remark.
  if (watched == LabeledEdit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      LabeledEdit2->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Does no check of its own and relies on the button being enabled only for a usable name. The name
// is stored as typed, with outer blanks.
void TFormAddExpSet::BitBtn3Click() {
  results_.FAddSetAccepted = true;
  results_.FAddSetName = LabeledEdit1->text();
  results_.FAddSetRemark = LabeledEdit2->text();
  accept();
}

void TFormAddExpSet::BitBtn2Click() { reject(); }

}  // namespace keytool
