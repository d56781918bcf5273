// Forked child processes for tests that share a file or a key between processes.
#pragma once
#include <sys/types.h>

#include <functional>

namespace testsupport {

// Runs `body` in a forked child, which exits with 0 when it returns true, else 1.
pid_t start_child(const std::function<bool()>& body);
// Waits for the child; true when it exited with 0.
bool child_succeeded(pid_t pid);

}  // namespace testsupport
