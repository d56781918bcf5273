#include "hex_field.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "keytool/key_text.h"

namespace keytool {
namespace {

class HexKeyFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      // Only characters that would be typed into the field are filtered.
      const bool typed = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
      if (typed && FilterKeyChar(text.at(0).unicode(), false) == 0) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void MakeHexField(QLineEdit* field) {
  field->setMaxLength(8);
  field->installEventFilter(new HexKeyFilter(field));
  QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int caret = field->cursorPosition();
    field->setText(upper);
    field->setCursorPosition(caret);
  });
}

}  // namespace keytool
