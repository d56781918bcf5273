// QtTest's watchdog thread reads the environment at the start and end of every test
// function, under Qt's environment lock. The fixtures' variables are written under that
// lock too, since a write that skips it can move the variables from under the watchdog.
#include <QByteArray>
#include <QtGlobal>

#include "testsupport/scratch_dir.h"

namespace {

const bool kWritesUnderQtsLock = [] {
  testsupport::set_environment_writer({[](const char* name, const char* value) { qputenv(name, QByteArray(value)); },
                                       [](const char* name) { qunsetenv(name); }});
  return true;
}();

}  // namespace
