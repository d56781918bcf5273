// keytool: the publisher's desktop program for custom keys, instruction-set projects and
// user keys.
#include "keytool_start.h"

int main(int argc, char** argv) {
  keytool::KeytoolProgram program(argc, argv);
  return program.Run();
}
