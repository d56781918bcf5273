// Connecting this process to a LAN server and leaving it again.
#pragma once

namespace qorv_ex::lan {

// ConnectServer: 0 when connected (also when already connected), kNotConnected when no
// connection was made (and in a process that is serving), or the hello's failure. A
// client whose connection was dropped after a failed exchange connects anew.
int connect_server(const char* host, int port);
// DisconnectServer: 0, or kCloseFailed when closing the connection reported an error.
int disconnect_server();

}  // namespace qorv_ex::lan
