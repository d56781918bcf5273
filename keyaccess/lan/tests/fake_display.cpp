#include "fake_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lantest {

namespace {

int unix_listener(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  if (path.size() + offset >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 8) == 0)
    return fd;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  errno = error;
  return -1;
}

bool read_exact(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= std::size_t(n);
  }
  return true;
}

template <typename Message>
void send(int fd, const Message& message) {
  const auto sent = ::send(fd, message.data(), message.size() * sizeof message[0], MSG_NOSIGNAL);
  (void)sent;  // a client that has gone needs nothing more
}

constexpr std::size_t padded(std::size_t n) { return (n + 3) / 4 * 4; }

// The set-up of an X client that writes little-endian (as every client of this machine
// does), accepted with a set-up of no screens.
void answer_x_client(int fd) {
  std::array<std::uint8_t, 12> setup{};
  if (!read_exact(fd, setup.data(), setup.size()) || setup[0] != 'l') return;
  std::vector<char> authorisation(padded(setup[6] | setup[7] << 8) + padded(setup[8] | setup[9] << 8));
  if (!read_exact(fd, authorisation.data(), authorisation.size())) return;
  const std::array<std::uint8_t, 40> accepted{1, 0, 11, 0, 0, 0, 8, 0,        // success, 11.0, 8 words follow
                                              0, 0, 0, 0, 0, 0, 0x20, 0,      // release, resource id base
                                              0xff, 0xff, 0x1f, 0,            // resource id mask
                                              0, 0, 0, 0, 0, 0, 0xff, 0xff,   // motion buffer, vendor, request size
                                              0, 0, 0, 0, 32, 32, 8, 255,     // no screens or formats
                                              0, 0, 0, 0};
  send(fd, accepted);
}

// wl_display.sync, answered with the done event of its callback.
void answer_wayland_client(int fd) {
  std::array<std::uint32_t, 3> sync{};
  if (!read_exact(fd, sync.data(), sizeof sync)) return;
  const std::array<std::uint32_t, 3> done{sync[2], 12u << 16, 0};  // the callback, its event 0 of 12 bytes
  send(fd, done);
}

}  // namespace

FakeDisplay::FakeDisplay(Kind kind, Behaviour behaviour) : kind_(kind), behaviour_(behaviour) {
  if (kind == Kind::X11) {
    // Clients try the abstract socket of a display number first, so no file is needed.
    for (int number = 6000; listener_ < 0 && number < 7000; ++number) {
      // Appended, not "text" + a temporary: gcc -O3 warns (-Wrestrict) about the library's copy.
      const std::string digits = std::to_string(number);
      listener_ = unix_listener(std::string("/tmp/.X11-unix/X").append(digits), true);
      if (listener_ >= 0) name_ = std::string(":").append(digits);
    }
  } else {
    name_ = folder_.file("wayland-fake");
    listener_ = unix_listener(name_, false);
  }
  if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("fake display not made");
  thread_ = std::thread([this] { serve(); });
}

FakeDisplay::~FakeDisplay() {
  ::close(stop_[1]);
  thread_.join();
  ::close(stop_[0]);
  ::close(listener_);
}

void FakeDisplay::serve() {
  std::vector<int> clients;
  for (;;) {
    std::array<pollfd, 2> waits{{{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}}};
    if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) break;
    if (waits[1].revents) break;
    if (!waits[0].revents) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++connections_;
    serve_client(client);
    clients.push_back(client);  // open until the end: a client waits for a word that never comes
  }
  for (const int client : clients) ::close(client);
}

void FakeDisplay::serve_client(int client) const {
  const timeval limit{10, 0};  // a client that stops half-way does not hold up the others
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  switch (behaviour_) {
    case Behaviour::Silent:
      break;
    case Behaviour::Garbage:
      send(client, std::string("garbage\n"));
      break;
    case Behaviour::Answers:
      kind_ == Kind::X11 ? answer_x_client(client) : answer_wayland_client(client);
      break;
  }
}

}  // namespace lantest
