/*
 * Lets a window be dragged by the widgets given to Watch: a press records the pointer's place in
 * the window, and moves shift the window until the release.
 */
#include "window_dragger.h"

#include <QMouseEvent>
#include <QWidget>

namespace keytool {

WindowDragger::WindowDragger(QWidget& window) : QObject(&window), window_(window) {}

void WindowDragger::Watch(QWidget* widget) { widget->installEventFilter(this); }

void WindowDragger::MoveBy(const QPoint& in_window) {
  // After the move the pointer is back over start_, so start_ stays unchanged: window x 100, start
  // 10, pointer 15 gives 105.
  window_.move(window_.x() - (start_.x() - in_window.x()), window_.y() - (start_.y() - in_window.y()));
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const QEvent::Type type = event->type();
  if (!widget || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return QObject::eventFilter(watched, event);
  const QPoint in_window = widget->mapTo(&window_, static_cast<QMouseEvent*>(event)->position().toPoint());
  if (type == QEvent::MouseButtonPress) {
    dragging_ = true;
    start_ = in_window;
    return true;
  }
  if (!dragging_) return QObject::eventFilter(watched, event);
  MoveBy(in_window);
  if (type == QEvent::MouseButtonRelease) dragging_ = false;
  return true;
}

}  // namespace keytool
