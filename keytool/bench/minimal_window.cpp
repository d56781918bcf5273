// The minimal Qt Widgets window that keytool's start is measured against: the application
// object and one empty window, shown. It links Qt Widgets alone.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(800, 600);
  window.show();
  keytool::bench::TellFirstPaint();
  return 0;
}
