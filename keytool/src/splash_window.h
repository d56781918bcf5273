// The splash window shown while keytool starts.
#pragma once
#include <QWidget>

class QLabel;

namespace keytool {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);
  // Sets AppDir, the label's text and the picture.
  void Prepare();

 private:
  QLabel* picture_label_;
  QLabel* splash_text_;  // ToolConfig.ini's splash text
};

}  // namespace keytool
