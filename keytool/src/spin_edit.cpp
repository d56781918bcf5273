#include "spin_edit.h"

#include <QLineEdit>
#include <algorithm>

#include "keytool/int_text.h"

namespace keytool {

SpinEdit::SpinEdit(int minimum, int maximum, int initial, int digits, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(initial);
  lineEdit()->setMaxLength(digits);
  // A typed value outside the range is brought into it when the field is left, not undone.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  // A value above the range, refused as it is typed, would leave its first digits behind.
  if (state == QValidator::Invalid && StrToInt(input.toStdString())) return QValidator::Intermediate;
  return state;
}

void SpinEdit::fixup(QString& input) const {
  if (const auto typed = StrToInt(input.toStdString()))
    input = QString::number(std::clamp(*typed, minimum(), maximum()));
}

int SpinEdit::Value() const { return StrToInt(cleanText().toStdString()).value_or(minimum()); }

bool SpinEdit::IsEmpty() const { return cleanText().isEmpty(); }

int SpinEdit::ValueOr(int when_empty) {
  if (IsEmpty()) setValue(when_empty);
  return Value();
}

}  // namespace keytool
