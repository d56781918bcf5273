/*
 * Tells whether a file is flocked by trying a non-blocking exclusive lock; closing the descriptor
 * drops a lock it gained.
 */
#include "testsupport/lock_look.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

bool is_flocked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

}  // namespace testsupport
