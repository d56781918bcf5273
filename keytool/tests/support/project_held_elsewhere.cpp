/*
 * Forks a child that takes the project lock, with two pipes to keep the processes in step. A byte
 * on ready tells the parent that the lock is taken; closing release ends the child.
 */
#include "project_held_elsewhere.h"

#include <unistd.h>

#include "keytool/project_lock.h"
#include "testsupport/child_process.h"

namespace keytool::testing {

ProjectHeldElsewhere::ProjectHeldElsewhere(const std::string& project_path) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  child_ = testsupport::start_child([&] {
    ::close(ready[0]);
    ::close(release[1]);
    const ProjectLock lock(project_path);
    const char held = 'h';
    if (::write(ready[1], &held, 1) != 1) return false;
    char ignored;
    // Blocks until the parent's write end closes, which is why the child closes its own copy
    // first.
    while (::read(release[0], &ignored, 1) > 0) {
    }
    ::_exit(0);  // dies holding it
  });
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char held = 0;
  // If the child ends before writing, read returns 0 and Holds() stays false.
  holds_ = child_ > 0 && ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
}

ProjectHeldElsewhere::~ProjectHeldElsewhere() {
  if (release_ >= 0) ::close(release_);
  testsupport::child_succeeded(child_);
}

}  // namespace keytool::testing
