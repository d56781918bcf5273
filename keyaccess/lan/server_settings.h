// Limits of the LAN server, read from the [LanServer] section of Setting.ini when the
// server starts. A value that is missing or not a positive number takes its default.
//
//   [LanServer]
//   BindAddress=0.0.0.0      local IPv4 address to listen on (all addresses by default)
//   MaxClients=64            connections served at once; when all are taken, a peer whose
//                            address holds at least two fewer than the busiest address
//                            takes the place of one of that address's connections, others
//                            are closed when accepted; both are logged (connection_limits.h)
//   MaxClientsPerAddress=16  connections of one peer address at once; more are closed
//                            when accepted and logged, as refused peers are
//   MaxBlocks=2000           cap on the block limit of run requests (a limit of 0 gets it)
//   MessageTimeout=10000     milliseconds a peer may take to finish a message it has
//                            begun (idle connections may stay)
//   AllowedClients=          the peers served (allowed_clients.h); by default loopback and
//                            the subnets of this machine's interfaces
#pragma once
#include <string>

#include "lan/allowed_clients.h"

namespace qorv_ex::lan {

struct ServerSettings {
  std::string bind_address = "0.0.0.0";
  int max_clients = 64;
  int max_clients_per_address = 16;
  int max_blocks = 2000;
  int message_timeout_ms = 10000;
  AllowedClients allowed_clients;
};

inline constexpr const char* kServerSection = "LanServer";

ServerSettings read_server_settings(const std::string& file);

// The block limit that a run request gets: 0 (no limit) and limits above the cap become
// the cap; negative limits stay, they run nothing.
int capped_block_limit(int requested, int cap);

}  // namespace qorv_ex::lan
