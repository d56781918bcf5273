/*
 * Runs a function in a forked child and carries its bool result to the parent as an exit status.
 */
#include "testsupport/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

pid_t start_child(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
    }
    _exit(ok ? 0 : 1);  // no atexit handlers or gtest teardown in the child
  }
  return pid;
}

bool child_succeeded(pid_t pid) {
  // A failed fork's -1 must stop here, as waitpid would read it as any child.
  if (pid <= 0) return false;
  int status = 0;
  pid_t waited;
  do waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
