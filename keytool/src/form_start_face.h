// The splash window shown while keytool starts.
#pragma once
#include <QWidget>

class QLabel;

namespace keytool {

class TFormStartFace : public QWidget {
  Q_OBJECT
 public:
  explicit TFormStartFace(QWidget* parent = nullptr);
  // Sets AppDir, the label's text and the picture.
  void FormCreate();

  QLabel* Image1;
  QLabel* Label1;
};

}  // namespace keytool
