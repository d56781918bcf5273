/*
 * Plays either end of the protocol over loopback TCP, so that a test decides which bytes go out
 * and when. RawConnection owns one descriptor, and its reads wait in poll against a deadline fixed
 * at the start, which bounds the whole call and not each chunk. exchange builds the client's side
 * on send and receive: two length bytes, their echo, then the request and its reply. FakeServer is
 * already listening when its constructor returns and runs its script on a thread that the
 * destructor joins; answer_hello is the opening step for such a script.
 */
#include "raw_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lantest {

namespace {
using Clock = std::chrono::steady_clock;

// Port 0 asks the system for a free port when the address is bound, which is how FakeServer gets
// its own.
sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

bool wait_readable(int fd, Clock::time_point deadline) {
  for (;;) {
    // Worked out again on each round, so a signal does not extend the wait. Whole milliseconds are
    // counted, so less than one left is already a timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(left));
    // A hangup or an error also counts as ready; the recv that follows tells which it was.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}
}  // namespace

RawConnection RawConnection::connect(int port, const char* from) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = loopback(port);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  // The source port stays 0, so only the address is fixed and the system picks the port. An
  // unparsable `from` fails the connect, and the caller gets an object whose open() is false.
  const bool bound = !from || (::inet_pton(AF_INET, from, &source.sin_addr) == 1 &&
                               ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0);
  if (fd >= 0 && bound && ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return RawConnection(fd);
  if (fd >= 0) ::close(fd);
  return RawConnection();
}

RawConnection::~RawConnection() { close(); }

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void RawConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RawConnection::reset() {
  if (fd_ < 0) return;
  // Lingering for zero seconds makes close drop unsent data and send RST instead of FIN.
  const linger abort{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close();
}

bool RawConnection::send(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and
    // end the test program; this way it is a plain false.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

bool RawConnection::send_slowly(const Bytes& bytes) {
  for (std::uint8_t b : bytes) {
    if (!send(Bytes{b})) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::optional<Bytes> RawConnection::receive(std::size_t n, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  Bytes out(n);
  std::size_t done = 0;
  while (done < n) {
    if (!wait_readable(fd_, deadline)) return std::nullopt;
    const ssize_t got = ::recv(fd_, out.data() + done, n - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += std::size_t(got);
  }
  return out;
}

bool RawConnection::closed_by_peer(std::chrono::milliseconds timeout, Bytes* before) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!wait_readable(fd_, deadline)) return false;
    std::uint8_t chunk[512];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    // A reset counts as closed too; any other error does not.
    if (got < 0) return errno == ECONNRESET;
    if (got == 0) return true;
    if (before) before->insert(before->end(), chunk, chunk + got);
  }
}

// The length goes low byte first: 300 bytes give 44, 1. Unlike exchange, this puts length and
// request in one buffer, with no wait for the echo.
Bytes with_length(const Bytes& request) {
  Bytes out(2 + request.size());
  out[0] = std::uint8_t(request.size());
  out[1] = std::uint8_t(request.size() >> 8);
  std::copy(request.begin(), request.end(), out.begin() + 2);
  return out;
}

std::optional<Bytes> RawConnection::exchange(const Bytes& request, std::size_t reply_size) {
  const Bytes length{std::uint8_t(request.size()), std::uint8_t(request.size() >> 8)};
  if (!send(length)) return std::nullopt;
  const auto echo = receive(2);
  if (!echo || *echo != length) return std::nullopt;
  if (!send(request)) return std::nullopt;
  return receive(reply_size);
}

Bytes hello_request(const std::string& name, const std::string& adapter) {
  // One code byte, 16 of name and 20 of adapter make 37. Short texts are padded with zeros, longer
  // ones are cut, and a text that fills its field has no terminator.
  Bytes out(37, 0);
  out[0] = 0;
  std::memcpy(&out[1], name.data(), std::min<std::size_t>(name.size(), 16));
  std::memcpy(&out[17], adapter.data(), std::min<std::size_t>(adapter.size(), 20));
  return out;
}

FakeServer::FakeServer(std::function<void(RawConnection&)> script) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(0);
  socklen_t size = sizeof a;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listen_fd_, 4) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    return;
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this, script = std::move(script)] {
    // Bounded so that the thread ends, and join with it, even when nobody connects.
    if (!wait_readable(listen_fd_, Clock::now() + 20s)) return;
    RawConnection c(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (c.open()) script(c);
  });
}

FakeServer::~FakeServer() {
  // The thread uses listen_fd_ and this object, so it must be over before the descriptor is
  // closed.
  join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void FakeServer::join() {
  if (thread_.joinable()) thread_.join();
}

bool answer_hello(RawConnection& c) {
  const auto length = c.receive(2);
  // The client waits for its own length bytes to come back before it sends the hello.
  if (!length || !c.send(*length)) return false;
  const auto hello = c.receive(37);
  return hello && (*hello)[0] == 0 && c.send(Bytes{0, 0, 0, 0});
}

}  // namespace lantest
