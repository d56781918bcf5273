#include "hex_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

#include "keytool/key_text.h"

namespace keytool {
namespace {

// The character that a key press types into a field: Ctrl with a letter types its control
// character (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24), Backspace and Enter theirs; Tab, Esc,
// Delete and the moving keys type none, so that they go on moving the focus, closing the
// dialog and editing as elsewhere.
std::optional<char32_t> TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
  if (control && key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>(key - Qt::Key_A + 1);
  switch (key) {
    case Qt::Key_Backspace: return control ? U'\x7f' : U'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter: return U'\r';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return std::nullopt;
    default: break;
  }
  const QList<uint> text = event.text().toUcs4();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<char32_t>(text.first());
}

class HexKeyFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const std::optional<char32_t> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
      if (typed && FilterKeyChar(*typed, false) == 0) return true;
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
