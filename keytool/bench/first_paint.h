// What each child of keytool's start benchmark does once its window is shown: wait for the
// window's first paint, then tell the benchmark on descriptor 3.
#pragma once
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

#include "shown_descriptor.h"

namespace keytool::bench {

// Returns once the windows shown before the call have been painted (the whole first paint:
// it is one pass), after telling the benchmark.
inline void TellFirstPaint() {
  struct PaintSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) seen = true;
      return false;
    }
  } paint;
  QCoreApplication::instance()->installEventFilter(&paint);
  while (!paint.seen) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::instance()->removeEventFilter(&paint);
  const char shown = 's';
  if (::write(kShownFd, &shown, 1) != 1) std::_Exit(3);
}

}  // namespace keytool::bench
