// A look from outside at a file lock.
#pragma once
#include <string>

namespace testsupport {

// Whether anyone holds a flock on the file at `path`: a look through an open file of its
// own, which neither waits nor keeps the lock.
bool is_flocked(const std::string& path);

}  // namespace testsupport
