/*
 * Decides whether a peer's IPv4 address is allowed, from a setting that lists addresses and
 * prefixes. The constructor parses the list once into ranges_; with the local default in force,
 * allows uses the computer's own subnets instead and reads them anew on each call. Masks and
 * addresses are kept in host byte order.
 */
#include "lan/allowed_clients.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace qorv_ex::lan {

namespace {

constexpr std::string_view kSeparators = ", \t;";

// Shifting a 32-bit value by 32 is undefined, so /0 is handled apart; /24 gives 0xFFFFFF00.
std::uint32_t prefix_mask(int bits) { return bits == 0 ? 0 : ~std::uint32_t(0) << (32 - bits); }

std::uint32_t host_order(const sockaddr* address) {
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::optional<AddressRange> parse_address_range(std::string_view text) {
  const auto slash = text.find('/');
  int bits = 32;
  if (slash != std::string_view::npos) {
    const std::string_view prefix = text.substr(slash + 1);
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), bits);
    // The end check refuses trailing characters as in "24x", which from_chars alone would accept
    // as 24.
    if (prefix.empty() || error != std::errc() || end != prefix.data() + prefix.size() || bits < 0 || bits > 32)
      return std::nullopt;
  }
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string address(text.substr(0, slash));
  in_addr parsed{};
  if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1) return std::nullopt;
  const std::uint32_t mask = prefix_mask(bits);
  return AddressRange{ntohl(parsed.s_addr) & mask, mask};
}

std::vector<AddressRange> local_subnets() {
  // Loopback is entered first, so it is returned even when getifaddrs fails.
  std::vector<AddressRange> subnets{{0x7F000000, prefix_mask(8)}};
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return subnets;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    const std::uint32_t mask = host_order(i->ifa_netmask);
    subnets.push_back({host_order(i->ifa_addr) & mask, mask});
  }
  ::freeifaddrs(list);
  return subnets;
}

AllowedClients::AllowedClients(std::string_view setting) {
  std::size_t at = 0;
  while ((at = setting.find_first_not_of(kSeparators, at)) != std::string_view::npos) {
    const std::size_t end = std::min(setting.find_first_of(kSeparators, at), setting.size());
    // Cleared before the entry is parsed, so a setting with only malformed entries allows nobody
    // instead of falling back to the local subnets.
    local_default_ = false;
    if (auto range = parse_address_range(setting.substr(at, end - at))) ranges_.push_back(*range);
    at = end;
  }
}

bool AllowedClients::allows(const in_addr& peer) const {
  const std::uint32_t address = ntohl(peer.s_addr);
  const std::vector<AddressRange> ranges = local_default_ ? local_subnets() : ranges_;
  for (const AddressRange& range : ranges)
    if (range.contains(address)) return true;
  return false;
}

}  // namespace qorv_ex::lan
