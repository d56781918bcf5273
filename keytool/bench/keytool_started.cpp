// keytool as its main starts it, up to its main window's first paint, which it tells keytool's
// start benchmark; then it leaves. It links what keytool links.
#include "first_paint.h"
#include "keytool_start.h"

int main(int argc, char** argv) {
  keytool::KeytoolProgram program(argc, argv);
  if (!program.Start()) return 1;
  keytool::bench::TellFirstPaint();
  return 0;
}
