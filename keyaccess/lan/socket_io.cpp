/*
 * Loops over send and recv until the whole size has moved, stepping past each partial count, so
 * callers get one bool instead of short transfers.
 */
#include "lan/socket_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qorv_ex::lan {

bool send_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool receive_all(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so without this an old value would pass as the reason.
    if (n == 0) errno = ECONNRESET;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool close_socket(int fd) { return ::close(fd) == 0; }

}  // namespace qorv_ex::lan
