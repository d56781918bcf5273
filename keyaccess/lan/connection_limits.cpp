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
  if (busiest < own + 2) return {&texts::kPeerOverClientLimit, std::nullopt};
  // Among the connections of the busiest addresses, one without a request goes before one
  // with; then the one idle the longest, the earlier accepted on a tie.
  auto goes_before = [](const HeldConnection& a, const HeldConnection& b) {
    if (a.requested != b.requested) return !a.requested;
    return a.last_active < b.last_active;
  };
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held_by[held[i].peer] != busiest) continue;
    if (!first || goes_before(held[i], held[*first])) first = i;
  }
  return {nullptr, first};
}

}  // namespace qorv_ex::lan
