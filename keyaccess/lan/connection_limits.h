// Who gets a place among the server's connections. One address may hold at most
// MaxClientsPerAddress of them. When all MaxClients places are taken, a peer is served
// only when the busiest address holds at least two more connections than the peer's
// address: one of the busiest address's connections then makes room for it, so that no
// address is left with fewer than the peer's. A connection that has made no request yet
// goes first, then the one idle the longest. Any other peer is refused: a client that is
// being served keeps its connection, since it does not connect again by itself.
#pragma once
#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/gbk_text.h"

namespace qorv_ex::lan {

struct HeldConnection {
  in_addr_t peer = 0;
  std::chrono::steady_clock::time_point last_active;  // its last byte received or sent
  bool requested = false;                             // a whole request has come (the hello counts)
};

struct Admission {
  const platform::GbkText* refusal = nullptr;  // the reason of the record, when refused
  std::optional<std::size_t> make_room;        // served: the held connection to close first
};

Admission admit(in_addr_t peer, std::span<const HeldConnection> held, int max_clients, int max_clients_per_address);

}  // namespace qorv_ex::lan
