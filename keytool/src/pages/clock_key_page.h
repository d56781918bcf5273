// The page "设置时钟锁": the clock key's passwords and protected memory.
#pragma once
#include <QWidget>

namespace keytool {

class ClockKeyPage : public QWidget {
  Q_OBJECT
 public:
  explicit ClockKeyPage(QWidget* parent) : QWidget(parent) {}
};

}  // namespace keytool
