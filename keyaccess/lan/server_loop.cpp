#include "lan/server_loop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lan/client_list.h"
#include "lan/connection_limits.h"
#include "lan/lan_texts.h"
#include "lan/net_log.h"
#include "lan/record_limit.h"
#include "lan/server_session.h"

namespace qorv_ex::lan {

namespace {

using Clock = std::chrono::steady_clock;

// The error that a failed socket holds (a reset: ECONNRESET).
int pending_error(int fd) {
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error == 0) return ECONNRESET;
  return error;
}

std::string dotted(in_addr address) {
  char ip[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address, ip, sizeof ip);
  return ip;
}

struct Connection {
  int fd = -1;
  in_addr_t peer = 0;
  ServerSession session;
  std::optional<Clock::time_point> deadline;
  Clock::time_point last_active = Clock::now();
  Connection(int socket, in_addr_t address, ServerSession::Handler handler)
      : fd(socket), peer(address), session(std::move(handler)) {}
};

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a, std::optional<Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

struct ServerLoop::State {
  int listen_fd = -1;
  int wake_fd = -1;
  ServerSettings settings;
  ContextSource context;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::list<Connection> connections;
  RecordLimit records;  // every record of refusals and failures goes through it

  void run();
  void accept_one();
  void close_connection(std::list<Connection>::iterator it);
  // False when the peer gets no place; the record of a refusal or of a closing is written.
  bool make_place_for(in_addr address);
  // A failure report, unless the records of the minute are over their limit.
  void report(const char* text);
  // False when the connection has to go.
  bool read_from(Connection& c);
  bool write_to(Connection& c);
  // A connection that failed: reported with the error number, as failed reads and
  // writes are; false.
  bool failed(const Connection& c, int error);
  // Bytes moved: the connection is active now, and its deadline follows its exchange.
  void progressed(Connection& c, bool was_in_exchange, bool had_output);
  int poll_timeout() const;
};

ServerLoop::ServerLoop() : state_(std::make_unique<State>()) {}

ServerLoop::~ServerLoop() { stop(); }

bool ServerLoop::start(int listen_socket, const ServerSettings& settings, ContextSource context) {
  if (running()) return false;
  state_ = std::make_unique<State>();
  state_->listen_fd = listen_socket;
  state_->settings = settings;
  state_->context = std::move(context);
  state_->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state_->wake_fd < 0) return false;
  try {
    state_->thread = std::thread([s = state_.get()] { s->run(); });
  } catch (...) {
    ::close(state_->wake_fd);
    state_->wake_fd = -1;
    return false;
  }
  return true;
}

void ServerLoop::stop() {
  if (!state_ || !state_->thread.joinable()) return;
  state_->stopping.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(state_->wake_fd, &one, sizeof one);
  state_->thread.join();
  ::close(state_->wake_fd);
  state_->wake_fd = -1;
}

bool ServerLoop::running() const { return state_ && state_->thread.joinable(); }

void ServerLoop::State::run() {
  std::vector<pollfd> fds;
  std::vector<std::list<Connection>::iterator> owners;
  bool poll_failing = false;
  while (!stopping.load()) {
    fds.assign({{wake_fd, POLLIN, 0}, {listen_fd, POLLIN, 0}});
    owners.clear();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
      short events = 0;
      if (it->session.wanted() > 0) events |= POLLIN;
      if (!it->session.output().empty()) events |= POLLOUT;
      fds.push_back({it->fd, events, 0});
      owners.push_back(it);
    }
    const int ready = ::poll(fds.data(), fds.size(), poll_timeout());
    if (ready < 0 && errno != EINTR) {
      // Reported once in a row; the loop waits a little and tries again.
      if (!poll_failing) report(texts::kSelectFailed.c_str());
      poll_failing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    poll_failing = false;
    if (stopping.load()) break;
    records.record_due();

    const auto now = Clock::now();
    for (std::size_t i = 0; i < owners.size(); ++i) {
      Connection& c = *owners[i];
      const short revents = fds[i + 2].revents;
      bool keep = !(revents & POLLNVAL);
      if (keep && (revents & POLLERR)) keep = failed(c, pending_error(c.fd));  // reset by the peer
      if (keep && (revents & (POLLIN | POLLHUP))) {
        keep = read_from(c);
      }
      // What a read has just queued (an echo, a reply) goes out at once; the socket's
      // buffer nearly always takes it, and poll waits for the rest.
      if (keep && !c.session.output().empty()) keep = write_to(c);
      if (keep && c.session.ended()) keep = false;
      if (keep && c.deadline && now >= *c.deadline) keep = failed(c, ETIMEDOUT);  // too slow to finish its message
      if (!keep) close_connection(owners[i]);
    }
    // After the connections polled above are served: making room for a new peer may close
    // one of them.
    if (ready > 0 && (fds[1].revents & POLLIN)) accept_one();
  }
  // The thread frees what it served: every connection and the client list.
  while (!connections.empty()) close_connection(connections.begin());
  client_list().clear();
  records.record_all();
}

int ServerLoop::State::poll_timeout() const {
  std::optional<Clock::time_point> first = records.next_due();
  for (const Connection& c : connections) first = earliest(first, c.deadline);
  if (!first) return -1;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*first - Clock::now()).count();
  return wait < 0 ? 0 : int(std::min<long long>(wait + 1, 60'000));
}

void ServerLoop::State::accept_one() {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const int fd = ::accept4(listen_fd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
      report(texts::kAcceptFailed.c_str());
    return;
  }
  const std::string ip = dotted(peer.sin_addr);
  if (!settings.allowed_clients.allows(peer.sin_addr)) {
    // Not a peer this server answers: logged, and closed before a byte is read.
    records.refused(texts::kPeerNotAllowed.gbk(), ip);
    ::close(fd);
    return;
  }
  if (!make_place_for(peer.sin_addr)) {
    ::close(fd);  // the peer sees its connection closed at once
    return;
  }
  // The address is the one accept gave; a connection that cannot tell its peer is reported.
  size = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
    store_socket_error(errno);
    if (records.admit()) report_socket_error(texts::kPeerAddressFailed.c_str());
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  client_list().add(fd, ip);
  ServerSession::Handler handler = [this, fd](std::span<const std::uint8_t> request) {
    ServeContext served = context();
    served.client_socket = fd;
    return serve_request(request, served, served_handlers());
  };
  connections.emplace_back(fd, peer.sin_addr.s_addr, std::move(handler));
}

void ServerLoop::State::close_connection(std::list<Connection>::iterator it) {
  client_list().remove(it->fd);
  ::close(it->fd);
  connections.erase(it);
}

bool ServerLoop::State::make_place_for(in_addr address) {
  std::vector<HeldConnection> held;
  held.reserve(connections.size());
  for (const Connection& c : connections) held.push_back({c.peer, c.last_active, c.session.requested()});
  const Admission admission = admit(address.s_addr, held, settings.max_clients, settings.max_clients_per_address);
  if (admission.refusal) {
    records.refused(admission.refusal->gbk(), dotted(address));
    return false;
  }
  if (admission.make_room) {
    const auto idle = std::next(connections.begin(), std::ptrdiff_t(*admission.make_room));
    records.refused(texts::kIdlePeerClosed.gbk(), dotted(in_addr{idle->peer}));
    close_connection(idle);
  }
  return true;
}

void ServerLoop::State::report(const char* text) {
  if (records.admit()) report_net_error(text);
}

void ServerLoop::State::progressed(Connection& c, bool was_in_exchange, bool had_output) {
  c.last_active = Clock::now();
  const bool in_exchange = c.session.in_exchange();
  const bool has_output = !c.session.output().empty();
  if (!in_exchange) c.deadline.reset();
  else if (!was_in_exchange || (has_output && !had_output))
    c.deadline = Clock::now() + std::chrono::milliseconds(settings.message_timeout_ms);
}

bool ServerLoop::State::failed(const Connection& c, int error) {
  errno = error;
  // Output that cannot be delivered is a failed send; anything else a failed receive.
  report((c.session.output().empty() ? texts::kReceiveFailed : texts::kSendFailed).c_str());
  return false;
}

bool ServerLoop::State::read_from(Connection& c) {
  const std::size_t wanted = c.session.wanted();
  // Hung up while output was pending: nothing can reach the peer any more.
  if (wanted == 0) return c.session.ended() ? false : failed(c, ECONNRESET);
  std::uint8_t buffer[4096];
  const std::size_t size = std::min(wanted, sizeof buffer);
  const ssize_t n = ::recv(c.fd, buffer, size, MSG_DONTWAIT);
  // A peer that closes between messages leaves; one that closes in the middle of a
  // message broke it off.
  if (n == 0) return c.session.in_exchange() ? failed(c, ECONNRESET) : false;
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
    report(texts::kReceiveFailed.c_str());
    return false;
  }
  const bool was_in_exchange = c.session.in_exchange();
  const bool had_output = !c.session.output().empty();
  c.session.received(buffer, std::size_t(n));
  progressed(c, was_in_exchange, had_output);
  return !c.session.ended();
}

bool ServerLoop::State::write_to(Connection& c) {
  const auto out = c.session.output();
  if (out.empty()) return true;
  const ssize_t n = ::send(c.fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
    report(texts::kSendFailed.c_str());
    return false;
  }
  const bool was_in_exchange = c.session.in_exchange();
  c.session.sent(std::size_t(n));
  progressed(c, was_in_exchange, true);
  return true;
}

}  // namespace qorv_ex::lan
