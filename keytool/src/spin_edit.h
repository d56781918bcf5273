// A spin field as keytool's pages use it: its value is its text read as an integer, or its
// lower bound when the text is not one; a typed value is brought into the range when the
// field loses the focus, a value that the program sets at once.
#pragma once
#include <QSpinBox>

namespace keytool {

class SpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  // digits: at most that many characters can be typed.
  SpinEdit(int minimum, int maximum, int initial, int digits, QWidget* parent);

  int Value() const;
  bool IsEmpty() const;
  // An empty field first gets when_empty (brought into the range); then its value.
  int ValueOr(int when_empty);

 protected:
  // Any number that fits the field can be typed; fixup brings it into the range.
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace keytool
