#include "lan/socket_io.h"

#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace qorv_ex::lan {

namespace {

// Long enough for a peer on another core to answer a short message, short enough that
// a peer that is busy costs little.
constexpr auto kSpin = std::chrono::microseconds(40);

// With one processor, a thread that asks without sleeping keeps the very peer it waits for
// (a server or client on the same machine) from running: it then waits asleep at once.
bool runs_on_several_processors() {
  static const bool several = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
  }();
  return several;
}

long receive_spinning(int fd, void* data, std::size_t size, std::chrono::microseconds spin) {
  if (!runs_on_several_processors()) spin = std::chrono::microseconds(0);
  const auto until = std::chrono::steady_clock::now() + spin;
  for (;;) {
    const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return long(n);
    if (std::chrono::steady_clock::now() >= until) {
      errno = EAGAIN;
      return -1;
    }
  }
}

// Waits until size bytes have come.
bool receive_all(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ECONNRESET;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

}  // namespace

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

long receive_soon(int fd, void* data, std::size_t size) { return receive_spinning(fd, data, size, kSpin); }

bool receive_all_within(int fd, void* data, std::size_t size, std::chrono::microseconds spin) {
  if (size == 0) return true;  // recv would answer 0, which reads as a closed peer
  const long n = receive_spinning(fd, data, size, spin);
  if (n == 0) errno = ECONNRESET;
  if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
  const std::size_t taken = n > 0 ? std::size_t(n) : 0;
  return receive_all(fd, static_cast<char*>(data) + taken, size - taken);
}

bool receive_all_soon(int fd, void* data, std::size_t size) { return receive_all_within(fd, data, size, kSpin); }

int poll_soon(pollfd* fds, nfds_t count, int timeout_ms) {
  if (!runs_on_several_processors()) return ::poll(fds, count, timeout_ms);
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    const int ready = ::poll(fds, count, 0);
    if (ready != 0) return ready;
    if (std::chrono::steady_clock::now() >= until) return timeout_ms == 0 ? 0 : ::poll(fds, count, timeout_ms);
  }
}

bool close_socket(int fd) { return ::close(fd) == 0; }

}  // namespace qorv_ex::lan
