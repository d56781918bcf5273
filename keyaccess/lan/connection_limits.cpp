#include "lan/connection_limits.h"

#include <algorithm>
#include <unordered_map>

#include "lan/lan_texts.h"

namespace qorv_ex::lan {

Admission admit(in_addr_t peer, std::span<const HeldConnection> held, int max_clients, int max_clients_per_address) {
  std::unordered_map<in_addr_t, int> held_by;
  for (const HeldConnection& c : held) ++held_by[c.peer];
  const int own = held_by.contains(peer) ? held_by[peer] : 0;
  if (own >= max_clients_per_address) return {&texts::kPeerOverAddressLimit, std::nullopt};
  if (std::ssize(held) < max_clients) return {};

  int busiest = 0;
  for (const auto& [address, count] : held_by) busiest = std::max(busiest, count);
  if (own >= busiest) return {&texts::kPeerOverClientLimit, std::nullopt};
  // Among the connections of the busiest addresses, the one idle the longest (the earlier
  // accepted on a tie) goes.
  std::optional<std::size_t> oldest;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held_by[held[i].peer] != busiest) continue;
    if (!oldest || held[i].last_active < held[*oldest].last_active) oldest = i;
  }
  return {nullptr, oldest};
}

}  // namespace qorv_ex::lan
