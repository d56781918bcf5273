// The usage page "使用说明": read-only steps of the work with keytool.
#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace keytool {

class UsagePage : public QWidget {
  Q_OBJECT
 public:
  explicit UsagePage(QWidget* parent);

  QPlainTextEdit* Memo2;  // the usage steps, read-only
};

}  // namespace keytool
