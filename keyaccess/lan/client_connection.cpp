// Connecting to a LAN server, the hello, and the requests that only a client sends.
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "lan/client_connection.h"

#include "lan/client_branch.h"
#include "lan/client_exchange.h"
#include "lan/machine_identity.h"
#include "lan/net_log.h"
#include "lan/port_override.h"
#include "lan/socket_io.h"

namespace qorv_ex::lan {

namespace {

constexpr std::size_t kTimeTextSize = 48;

// The server of the connection, kept for the children that a client forks.
sockaddr_in connected_server{};         // guarded by role_lock
// Set in a child forked from a client until its first call has connected anew (or failed
// to): the threads that call meanwhile wait for that connection.
std::atomic<bool> renew_pending{false};
// Set on the thread that connects anew, whose hello goes out before the renewal is over.
thread_local bool renewing = false;

void after_fork_in_child() {
  renew_locks_after_fork();
  const int fd = socket_slot();
  if (!client_active() || serving() || fd == kNoSocket) return;  // a dropped connection stays dropped
  // The connection is the parent's: the child lets go of its copy and opens its own later.
  set_socket_slot(kNoSocket);
  close_socket(fd);
  renew_pending.store(true);
}

__attribute__((constructor)) void watch_forks() { ::pthread_atfork(nullptr, nullptr, &after_fork_in_child); }

int fail_connect(int fd, const char* text, int error) {
  store_socket_error(error);
  report_socket_error(text);
  if (fd >= 0) close_socket(fd);
  return kNotConnected;
}

// The first IPv4 address of a host name or dotted address.
bool resolve(const char* host, in_addr& address, int& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host, nullptr, &hints, &found);
  if (rc != 0 || !found) {
    error = rc == EAI_SYSTEM ? errno : EHOSTUNREACH;
    return false;
  }
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

// The hello: this machine's name and adapter address. Its status, or the exchange's code.
int SendHello() {
  const std::string name = computer_name();
  const std::string adapter = adapter_address();
  std::int32_t status = 0;
  const Outcome outcome =
      exchange(Code::Hello, {name.c_str(), adapter.c_str()}, {Out::number(&status)});
  return outcome.exchange != 0 ? outcome.exchange : status;
}

int new_socket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Connects the socket to the server and says hello; the caller holds role_lock.
int open_connection(int fd, const sockaddr_in& server) {
  int rc;
  do rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail_connect(fd, "connect", errno);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  set_socket_slot(fd);
  const int hello = SendHello();
  if (hello != 0) {
    // A connection whose hello failed is of no use and is not kept.
    close_client_socket();
    return hello;
  }
  connected_server = server;
  return 0;
}

}  // namespace

int connect_server(const char* host, int port) {
  std::lock_guard role(role_lock());
  if (client_active() && socket_slot() != kNoSocket) return 0;
  set_client_active(false);  // a connection dropped after a failed exchange is made anew
  renew_pending.store(false);
  if (serving()) return kNotConnected;  // one socket: a server cannot be a client too
  close_client_socket();                // nothing stale survives a new attempt
  port = ReadPortOverride(port);

  const int fd = new_socket();
  if (fd < 0) return fail_connect(-1, "socket", errno);
  in_addr address{};
  int error = 0;
  if (!host || !resolve(host, address, error)) return fail_connect(fd, "gethostbyname", host ? error : EINVAL);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(std::uint16_t(port));
  server.sin_addr = address;
  const int rc = open_connection(fd, server);
  if (rc == 0) set_client_active(true);
  return rc;
}

bool renew_connection_after_fork() {
  if (renewing || !renew_pending.load()) return true;
  std::lock_guard role(role_lock());
  if (!renew_pending.load()) return true;  // another thread of the child has done it
  renewing = true;
  bool connected = false;
  if (const int fd = new_socket(); fd < 0) fail_connect(-1, "socket", errno);
  else connected = open_connection(fd, connected_server) == 0;
  renewing = false;
  // Only now may the threads that waited go on: they find the connection in place.
  renew_pending.store(false);
  return connected;
}

int disconnect_server() {
  std::lock_guard role(role_lock());
  set_client_active(false);
  renew_pending.store(false);
  if (serving()) return 0;  // the slot holds the listening socket, which StopServer closes
  return close_client_socket() ? 0 : kCloseFailed;
}

// A text longer than a request holds is not taken, as the info window refuses a text.
int send_string(const char* text) { return forward(Code::SendString, {In(text, IfTooLong{kServerRefused})}); }

int server_date_time(char* out) { return forward(Code::DateTime, {}, {Out::text(out, kTimeTextSize)}); }

}  // namespace qorv_ex::lan
