// The exports of LAN key sharing: each hands its call to the LAN code; a server runs its
// peers' requests on the library's own exports.
#include "lan/client_connection.h"
#include "lan/connect_dialog.h"
#include "lan/net_log.h"
#include "lan/port_override.h"
#include "lan/server_control.h"
#include "lan/server_handlers.h"
#include "platform/export.h"
#include "qorv_ex.h"
#include "served_library_exports.h"

using namespace qorv_ex::lan;

// ---- Server ------------------------------------------------------------------------

// a1 and a5 are not used; a3 chooses the served key (FindPort's index), a4 is not used.
QORV_EXPORT int StartServer(int, int port, int a3, int, int) {
  return start_server(port, a3, qorv_ex::served_library_exports());
}

QORV_EXPORT int StopServer() { return stop_server(); }

QORV_EXPORT int GetClientCount() { return client_count(); }

QORV_EXPORT int GetMachineCount() { return machine_count(); }

// ipOut holds at least 20 bytes.
QORV_EXPORT int GetIP(int n, char* ipOut) { return client_ip(n, ipOut); }

// adapterOut holds at least 20 bytes. Every record counts.
QORV_EXPORT int GetNetBoisID(int n, char* adapterOut, int* socketOut) {
  return client_adapter(n, adapterOut, socketOut);
}

// ipOut and adapterOut hold at least 20 bytes, nameOut at least 16.
QORV_EXPORT int GetConnectComputerInfo(int n, char* ipOut, char* nameOut, char* adapterOut, int all) {
  return client_computer_info(n, ipOut, nameOut, adapterOut, all != 0);
}

QORV_EXPORT void* SetInfoHwnd(void* window) {
  set_info_window(window);
  return window;
}

QORV_EXPORT void* GetInfoHwnd() { return info_window(); }

// The function that puts a client's text (request 41) into the info window; it runs on
// the server thread and returns non-zero when the window took the text.
QORV_EXPORT void SetInfoTextCallback(InfoTextCallback callback) { set_info_text_callback(callback); }

// ---- Client ------------------------------------------------------------------------

QORV_EXPORT int ConnectServer(const char* host, int port) { return connect_server(host, port); }

QORV_EXPORT int DisconnectServer() { return disconnect_server(); }

QORV_EXPORT int ConnectDlg() { return connect_with_dialog(); }

QORV_EXPORT int SendString(const char* text) { return send_string(text); }

// out holds at least 48 bytes.
QORV_EXPORT int GetSystemDateTime(char* out) { return server_date_time(out); }

// The decorated name of this export contains '@', which ELF linkers take for a symbol
// version; it is exported under its plain name.
QORV_EXPORT int SetPortByReg(int enable) { return set_port_override(enable); }

// ---- Reports -----------------------------------------------------------------------

QORV_EXPORT int SetInfoMode(int mode) { return set_info_mode(mode); }

QORV_EXPORT int GetInfoMode() { return get_info_mode(); }

// out holds at least 250 bytes; the text is cut to fit.
QORV_EXPORT int GetConnectLastError(char* out) { return connect_last_error(out); }
