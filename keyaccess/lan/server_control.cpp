// Starting and stopping the LAN server, and what the host asks about its clients.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "keycore/key_transport.h"
#include "lan/client_branch.h"
#include "lan/client_list.h"
#include "lan/lan_state.h"
#include "lan/net_log.h"
#include "lan/peer_paths.h"
#include "lan/port_override.h"
#include "lan/server_loop.h"
#include "lan/server_control.h"
#include "lan/server_settings.h"
#include "lan/settings_file.h"
#include "lan/socket_io.h"

namespace qorv_ex::lan {

namespace {

inline constexpr int kServedVersion = 16;

// The loop is outside the mutex: start_server and stop_server drive it under role_lock. The mutex
// covers the fields that serve_context reads while a later start_server may be replacing them.
struct Server {
  ServerLoop loop;
  std::mutex mutex;  // guards what follows
  std::string served_key_path;
  int max_blocks = 0;
  // Borrowed, not owned. It is null until start_server stores the host's object, which happens
  // before the loop starts.
  ServedExports* exports = nullptr;
};

Server& server() {
  static Server* s = new Server;  // lives to the end of the process, as its thread may
  return *s;
}

// Handed to loop.start as the source of contexts. It returns a snapshot by value, so a request
// runs without holding the mutex, and a key switched by a later start_server shows in the next
// context built. client_socket keeps its default of -1 here.
ServeContext serve_context() {
  Server& s = server();
  std::lock_guard lock(s.mutex);
  ServeContext context;
  context.served_key_path = s.served_key_path;
  context.max_blocks = s.max_blocks;
  context.root = server_root();
  context.settings_file = setting_path();
  context.exports = s.exports;
  return context;
}

// The served key: the a3-th user key, counted from 0 as FindPort counts.
int select_served_key(ServedExports& exports, int index, std::string& path) {
  char found[keyaccess::kKeyPathSize] = {};
  const int rc = exports.FindPort(index, found);
  if (rc != 0) return rc;
  // Ends the text inside the buffer before it becomes a string, even if FindPort filled it to the
  // last byte.
  found[sizeof found - 1] = 0;
  path = found;
  return 0;
}

// errno is saved first because reporting and closing may overwrite it. The descriptor is closed
// here, so the caller must not use it again.
int fail_listen(int fd, const char* text, int code) {
  store_socket_error(errno);
  report_socket_error(text);
  close_socket(fd);
  return code;
}

int open_listening_socket(int port, const ServerSettings& settings, int& out) {
  // Non-blocking, so an accept with no connection waiting returns at once; close-on-exec keeps the
  // socket out of programs the host starts.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    store_socket_error(errno);
    report_socket_error("socket");
    return kListenSocketFailed;
  }
  // Lets the server bind its port again soon after a stop, while old connections still linger in
  // TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  if (::inet_pton(AF_INET, settings.bind_address.c_str(), &address.sin_addr) != 1) {
    // inet_pton leaves errno alone when it returns 0 for malformed text, so a value is set for
    // fail_listen to store.
    errno = EADDRNOTAVAIL;
    return fail_listen(fd, "bind", kListenSocketFailed);
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail_listen(fd, "bind", kListenSocketFailed);
  if (::listen(fd, 5) != 0) return fail_listen(fd, "listen", kListenFailed);
  out = fd;
  return 0;
}

}  // namespace

int start_server(int port, int key_index, ServedExports& exports) {
  // Held to the end, so a start and a stop cannot interleave and the tests of serving() below stay
  // true.
  std::lock_guard role(role_lock());
  // One socket: a connected client cannot serve.
  if (client_active() || (!serving() && socket_slot() != kNoSocket)) return kListenSocketFailed;

  std::string path;
  if (const int rc = select_served_key(exports, key_index, path); rc != 0) return rc;
  std::int32_t id = 0, version = 0;
  if (exports.GetIDVersionEx(&id, &version, path.c_str()) != 0 || version != kServedVersion) return kServedKeyUnfit;

  const ServerSettings settings = read_server_settings(setting_path());
  {
    // A call while the server runs switches just the key and the exports; its port, socket and
    // block cap stay as they were. The block ends before loop.start, so serve_context can take the
    // mutex from the new thread.
    Server& s = server();
    std::lock_guard lock(s.mutex);
    s.served_key_path = path;
    s.exports = &exports;
    if (!serving()) s.max_blocks = settings.max_blocks;
  }
  if (!serving()) {
    int fd = kNoSocket;
    if (const int rc = open_listening_socket(ReadPortOverride(port), settings, fd); rc != 0) return rc;
    if (!server().loop.start(fd, settings, serve_context)) {
      errno = EAGAIN;
      return fail_listen(fd, "listen", kListenFailed);
    }
    // Published once the loop has started: after a failure the slot is still empty, so the check
    // at the top lets the host try again.
    set_socket_slot(fd);
    set_serving(true);
  }
  set_server_flag();
  return 0;
}

int stop_server() {
  std::lock_guard role(role_lock());
  if (!serving()) return 0;
  // Stopped before the listening socket is closed, so the loop does not go on using a descriptor
  // number that the system may hand out again.
  server().loop.stop();  // the thread closes its connections and empties the list
  set_serving(false);
  const int fd = socket_slot();
  // Cleared before the close, so a failed close still leaves the slot free for a new start.
  set_socket_slot(kNoSocket);
  if (fd != kNoSocket && !close_socket(fd)) {
    store_socket_error(errno);
    report_socket_error("closesocket");
    return kCloseFailed;
  }
  return 0;
}

int client_count() {
  if (server_flag()) return client_list().count();
  std::int32_t count = 0;
  const Outcome outcome = exchange(Code::ClientCount, {}, {Out::number(&count)});
  // One int carries both outcomes: a failed exchange returns its non-zero code in place of the
  // count.
  return outcome.exchange != 0 ? outcome.exchange : count;
}

int machine_count() {
  if (server_flag()) return client_list().machines();
  std::int32_t count = 0;
  const Outcome outcome = exchange(Code::MachineCount, {}, {Out::number(&count)});
  return outcome.exchange != 0 ? outcome.exchange : count;
}

namespace {
void copy_text(char* out, const std::string& text, std::size_t size) {
  if (!out) return;
  // Cuts the text to leave room for the terminator: with size 20, a text of 25 characters gives n
  // = 19 and the zero goes to out[19]. The size must be at least 1, or size - 1 wraps.
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}
}  // namespace

int client_ip(int n, char* ip_out) {
  ClientRecord record;
  const int rc = client_list().find(n, false, record);
  // The output is written just on success; on another result the caller's buffer keeps its old
  // content.
  if (rc == 0) copy_text(ip_out, record.ip, 20);
  return rc;
}

int client_adapter(int n, char* adapter_out, int* socket_out) {
  ClientRecord record;
  const int rc = client_list().find(n, true, record);
  if (rc == 0) {
    copy_text(adapter_out, record.adapter, 20);
    if (socket_out) *socket_out = record.socket;
  }
  return rc;
}

int client_computer_info(int n, char* ip_out, char* name_out, char* adapter_out, bool all) {
  ClientRecord record;
  const int rc = client_list().find(n, all, record);
  if (rc == 0) {
    // copy_text skips a null pointer, so a caller may pass null for a value it does not want.
    copy_text(ip_out, record.ip, 20);
    copy_text(name_out, record.computer_name, 16);
    copy_text(adapter_out, record.adapter, 20);
  }
  return rc;
}

}  // namespace qorv_ex::lan
