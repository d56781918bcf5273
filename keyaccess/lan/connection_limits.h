// Who gets a place among the server's connections. One address may hold at most
// MaxClientsPerAddress of them. When all MaxClients places are taken, a peer whose address
// holds fewer connections than the busiest address is still served: the longest-idle
// connection of the busiest address makes room for it. A peer whose address already holds
// as many as the busiest is refused, so that a few addresses with idle connections cannot
// lock everyone else out, and no address is pushed below the others' share.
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
};

struct Admission {
  const platform::GbkText* refusal = nullptr;  // the reason of the record, when refused
  std::optional<std::size_t> make_room;        // served: the held connection to close first
};

Admission admit(in_addr_t peer, std::span<const HeldConnection> held, int max_clients, int max_clients_per_address);

}  // namespace qorv_ex::lan
