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
#include "lan/server_settings.h"
#include "lan/settings_file.h"
#include "lan/socket_io.h"
#include "platform/export.h"
#include "qorv_ex.h"

namespace qorv_ex::lan {

namespace {

inline constexpr int kServedVersion = 16;

struct Server {
  ServerLoop loop;
  std::mutex mutex;  // guards what follows
  std::string served_key_path;
  int max_blocks = 0;
};

Server& server() {
  static Server* s = new Server;  // lives to the end of the process, as its thread may
  return *s;
}

ServeContext serve_context() {
  Server& s = server();
  std::lock_guard lock(s.mutex);
  ServeContext context;
  context.served_key_path = s.served_key_path;
  context.max_blocks = s.max_blocks;
  context.root = server_root();
  context.settings_file = setting_path();
  return context;
}

// The served key: the a3-th user key, counted from 0 as FindPort counts.
int select_served_key(int index, std::string& path) {
  char found[keyaccess::kKeyPathSize] = {};
  const int rc = FindPort(index, found);
  if (rc != 0) return rc;
  found[sizeof found - 1] = 0;
  path = found;
  return 0;
}

int fail_listen(int fd, const char* text, int code) {
  store_socket_error(errno);
  report_socket_error(text);
  close_socket(fd);
  return code;
}

int open_listening_socket(int port, const ServerSettings& settings, int& out) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    store_socket_error(errno);
    report_socket_error("socket");
    return kListenSocketFailed;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  if (::inet_pton(AF_INET, settings.bind_address.c_str(), &address.sin_addr) != 1) {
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

int start_server(int port, int key_index) {
  std::lock_guard role(role_lock());
  // One socket: a connected client cannot serve.
  if (client_active() || (!serving() && socket_slot() != kNoSocket)) return kListenSocketFailed;

  std::string path;
  if (const int rc = select_served_key(key_index, path); rc != 0) return rc;
  std::int32_t id = 0, version = 0;
  if (GetIDVersionEx(&id, &version, path.c_str()) != 0 || version != kServedVersion) return kServedKeyUnfit;

  const ServerSettings settings = read_server_settings(setting_path());
  {
    Server& s = server();
    std::lock_guard lock(s.mutex);
    s.served_key_path = path;
    if (!serving()) s.max_blocks = settings.max_blocks;
  }
  if (!serving()) {
    int fd = kNoSocket;
    if (const int rc = open_listening_socket(ReadPortOverride(port), settings, fd); rc != 0) return rc;
    if (!server().loop.start(fd, settings, serve_context)) {
      errno = EAGAIN;
      return fail_listen(fd, "listen", kListenFailed);
    }
    set_socket_slot(fd);
    set_serving(true);
  }
  set_server_flag();
  return 0;
}

int stop_server() {
  std::lock_guard role(role_lock());
  if (!serving()) return 0;
  server().loop.stop();  // the thread closes its connections and empties the list
  set_serving(false);
  const int fd = socket_slot();
  set_socket_slot(kNoSocket);
  if (fd != kNoSocket && !close_socket(fd)) {
    store_socket_error(errno);
    report_socket_error("closesocket");
    return kCloseFailed;
  }
  return 0;
}

}  // namespace qorv_ex::lan

using namespace qorv_ex::lan;

// a1 and a5 are not used; a3 chooses the served key (FindPort's index), a4 is not used.
QORV_EXPORT int StartServer(int, int port, int a3, int, int) { return start_server(port, a3); }

QORV_EXPORT int StopServer() { return stop_server(); }

QORV_EXPORT int GetClientCount() {
  if (server_flag()) return client_list().count();
  std::int32_t count = 0;
  const Outcome outcome = exchange(Code::ClientCount, {}, {Out::number(&count)});
  return outcome.exchange != 0 ? outcome.exchange : count;
}

QORV_EXPORT int GetMachineCount() {
  if (server_flag()) return client_list().machines();
  std::int32_t count = 0;
  const Outcome outcome = exchange(Code::MachineCount, {}, {Out::number(&count)});
  return outcome.exchange != 0 ? outcome.exchange : count;
}

namespace {
void copy_text(char* out, const std::string& text, std::size_t size) {
  if (!out) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}
}  // namespace

// ipOut holds at least 20 bytes.
QORV_EXPORT int GetIP(int n, char* ipOut) {
  ClientRecord record;
  const int rc = client_list().find(n, false, record);
  if (rc == 0) copy_text(ipOut, record.ip, 20);
  return rc;
}

// adapterOut holds at least 20 bytes. Every record counts.
QORV_EXPORT int GetNetBoisID(int n, char* adapterOut, int* socketOut) {
  ClientRecord record;
  const int rc = client_list().find(n, true, record);
  if (rc == 0) {
    copy_text(adapterOut, record.adapter, 20);
    if (socketOut) *socketOut = record.socket;
  }
  return rc;
}

// ipOut and adapterOut hold at least 20 bytes, nameOut at least 16.
QORV_EXPORT int GetConnectComputerInfo(int n, char* ipOut, char* nameOut, char* adapterOut, int all) {
  ClientRecord record;
  const int rc = client_list().find(n, all != 0, record);
  if (rc == 0) {
    copy_text(ipOut, record.ip, 20);
    copy_text(nameOut, record.computer_name, 16);
    copy_text(adapterOut, record.adapter, 20);
  }
  return rc;
}

QORV_EXPORT void* SetInfoHwnd(void* window) {
  set_info_window(window);
  return window;
}

QORV_EXPORT void* GetInfoHwnd() { return info_window(); }

// The function that puts a client's text (request 41) into the info window; it runs on
// the server thread and returns non-zero when the window took the text.
QORV_EXPORT void SetInfoTextCallback(InfoTextCallback callback) { set_info_text_callback(callback); }
