// The page "写入加密锁": key information and the user key's memory.
#pragma once
#include <QWidget>

namespace keytool {

class KeyInfoPage : public QWidget {
  Q_OBJECT
 public:
  explicit KeyInfoPage(QWidget* parent) : QWidget(parent) {}
};

}  // namespace keytool
