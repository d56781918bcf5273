// The display probe program: connects to the display server that the environment names
// (DISPLAY or WAYLAND_DISPLAY) as Qt's platform plugins do, so that authorisation and
// forwarded displays count as they will for Qt, and waits for the server's answer. It writes
// one byte when the answer came; the plugin that runs it ends it when none comes in time.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "lan/dialog_plugin/display_probe.h"

namespace {

// A display server's client library. Missing, the platform that needs it cannot start either.
class ClientLibrary {
 public:
  explicit ClientLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
  ~ClientLibrary() {
    if (handle_) dlclose(handle_);
  }
  ClientLibrary(const ClientLibrary&) = delete;
  ClientLibrary& operator=(const ClientLibrary&) = delete;

  template <typename Function>
  Function* function(const char* name) const {
    return handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

// The connection set-up is an exchange: the server answers it.
bool x_server_answers() {
  const ClientLibrary xcb("libxcb.so.1");
  auto* connect = xcb.function<void*(const char*, int*)>("xcb_connect");
  auto* has_error = xcb.function<int(void*)>("xcb_connection_has_error");
  auto* disconnect = xcb.function<void(void*)>("xcb_disconnect");
  if (!connect || !has_error || !disconnect) return false;
  void* connection = connect(nullptr, nullptr);
  const bool answered = has_error(connection) == 0;
  disconnect(connection);  // also frees the error object of a failed connection
  return answered;
}

// A connection alone asks nothing of the compositor: the round trip does.
bool wayland_server_answers() {
  const ClientLibrary wayland("libwayland-client.so.0");
  auto* connect = wayland.function<void*(const char*)>("wl_display_connect");
  auto* roundtrip = wayland.function<int(void*)>("wl_display_roundtrip");
  auto* disconnect = wayland.function<void(void*)>("wl_display_disconnect");
  if (!connect || !roundtrip || !disconnect) return false;
  void* display = connect(nullptr);
  if (!display) return false;
  const bool answered = roundtrip(display) >= 0;
  disconnect(display);
  return answered;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const bool x11 = std::strcmp(argv[1], connect_dialog::kX11Argument) == 0;
  if (!x11 && std::strcmp(argv[1], connect_dialog::kWaylandArgument) != 0) return 2;
  if (!(x11 ? x_server_answers() : wayland_server_answers())) return 1;
  return ::write(STDOUT_FILENO, "1", 1) == 1 ? 0 : 1;
}
