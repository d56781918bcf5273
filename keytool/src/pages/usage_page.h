// The usage page "使用说明": read-only steps of the work with keytool.
#pragma once
#include <QWidget>

namespace keytool {

class UsagePage : public QWidget {
  Q_OBJECT
 public:
  explicit UsagePage(QWidget* parent);
};

}  // namespace keytool
