// Moves a window whose border cannot be dragged by a free spot of the widgets it watches:
// pressed, moved and released there, the mouse takes the window along.
#pragma once
#include <QObject>
#include <QPoint>

class QWidget;

namespace keytool {

class WindowDragger : public QObject {
  Q_OBJECT
 public:
  explicit WindowDragger(QWidget& window);
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveBy(const QPoint& in_window);
  QWidget& window_;
  bool dragging_ = false;
  QPoint start_;  // where the mouse was pressed, in the window
};

}  // namespace keytool
