// Which peers the server answers. The [LanServer] setting AllowedClients lists IPv4
// addresses and CIDR ranges, separated by commas or blanks:
//
//   AllowedClients=127.0.0.1, 192.168.10.0/24, 10.1.2.3
//
// Without it (or with an empty value) the server answers loopback and the subnets of this
// machine's own interfaces, as they are when a peer connects; "0.0.0.0/0" answers every
// peer. Entries that are not an address or a range are passed over; a value without any
// valid entry answers nobody.
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qorv_ex::lan {

// An IPv4 range, in host byte order.
struct AddressRange {
  std::uint32_t network = 0;
  std::uint32_t mask = 0;
  bool contains(std::uint32_t address) const { return (address & mask) == network; }
  bool operator==(const AddressRange&) const = default;
};

// "a.b.c.d" (one address) or "a.b.c.d/n" with n from 0 to 32 (the bits below the prefix
// are ignored); nothing for anything else.
std::optional<AddressRange> parse_address_range(std::string_view text);

// 127.0.0.0/8 and the network of every IPv4 interface that is up.
std::vector<AddressRange> local_subnets();

class AllowedClients {
 public:
  // The setting's value; empty for the default.
  explicit AllowedClients(std::string_view setting = {});
  bool allows(const in_addr& peer) const;

 private:
  bool local_default_ = true;
  std::vector<AddressRange> ranges_;
};

}  // namespace qorv_ex::lan
