#include "spin_edit.h"

#include <QLineEdit>

#include "keytool/int_text.h"

namespace keytool {

SpinEdit::SpinEdit(int minimum, int maximum, int initial, int digits, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(initial);
  lineEdit()->setMaxLength(digits);
  // A typed value outside the range is brought into it when the field is left, not undone.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int SpinEdit::Value() const { return StrToInt(cleanText().toStdString()).value_or(minimum()); }

bool SpinEdit::IsEmpty() const { return cleanText().isEmpty(); }

int SpinEdit::ValueOr(int when_empty) {
  if (IsEmpty()) setValue(when_empty);
  return Value();
}

}  // namespace keytool
