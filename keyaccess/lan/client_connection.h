// Connecting this process to a LAN server and leaving it again.
#pragma once

namespace qorv_ex::lan {

// ConnectServer: 0 when connected (also when already connected), kNotConnected when no
// connection was made (and in a process that is serving), or the hello's failure. A
// client whose connection was dropped after a failed exchange connects anew.
int connect_server(const char* host, int port);
// DisconnectServer: 0, or kCloseFailed when closing the connection reported an error.
int disconnect_server();
// SendString: a text for the server's info window.
int send_string(const char* text);
// GetSystemDateTime: the server's local time as text; out holds at least 48 bytes.
int server_date_time(char* out);

// A child forked from a client does not use its parent's connection: on its first request
// it connects to the parent's server (address and port as the parent used them) with a
// hello of its own. Whichever thread calls first connects; the others wait until it has.
// True when the process has nothing to renew or has connected; false when that connection
// failed (reported as ConnectServer reports it; the child is then a client whose
// connection was dropped).
bool renew_connection_after_fork();

}  // namespace qorv_ex::lan
