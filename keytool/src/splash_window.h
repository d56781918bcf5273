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

  QLabel* pictureLabel;
  QLabel* splashText;
};

}  // namespace keytool
