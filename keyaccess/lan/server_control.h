// Starting and stopping the LAN server, and what the host asks about its clients: the work
// of the server's exports.
#pragma once
#include "lan/served_exports.h"

namespace qorv_ex::lan {

// StartServer: serves the key_index-th user key (counted as FindPort counts), which must be
// a key of version 16, with the requests running on exports; both must live until the
// server stops.
int start_server(int port, int key_index, ServedExports& exports);
// StopServer.
int stop_server();

// GetClientCount and GetMachineCount: the server's own counts, or a client's question to
// its server.
int client_count();
int machine_count();
// GetIP (ip_out holds at least 20 bytes), GetNetBoisID (adapter_out at least 20; every
// record counts) and GetConnectComputerInfo (ip_out and adapter_out at least 20 bytes,
// name_out at least 16).
int client_ip(int n, char* ip_out);
int client_adapter(int n, char* adapter_out, int* socket_out);
int client_computer_info(int n, char* ip_out, char* name_out, char* adapter_out, bool all);

}  // namespace qorv_ex::lan
