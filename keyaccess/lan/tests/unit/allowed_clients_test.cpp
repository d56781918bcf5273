// Which peers the server answers.
#include "lan/allowed_clients.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <optional>
#include <vector>

namespace {

using namespace qorv_ex::lan;

// The result is in network byte order, while AddressRange holds host order, hence the ntohl where
// the two meet below.
in_addr address(const char* text) {
  in_addr a{};
  EXPECT_EQ(::inet_pton(AF_INET, text, &a), 1) << text;
  return a;
}

TEST(AllowedClients, AddressesAndRanges) {
  struct Case {
    const char* text;
    std::optional<AddressRange> range;
  };
  const Case cases[] = {
      {"192.168.1.7", AddressRange{0xC0A80107, 0xFFFFFFFF}},
      {"192.168.1.7/24", AddressRange{0xC0A80100, 0xFFFFFF00}},
      {"10.0.0.0/8", AddressRange{0x0A000000, 0xFF000000}},
      {"0.0.0.0/0", AddressRange{0, 0}},
      {"1.2.3.4/32", AddressRange{0x01020304, 0xFFFFFFFF}},
      {"1.2.3.4/33", std::nullopt},
      {"1.2.3.4/", std::nullopt},
      {"1.2.3.4/-1", std::nullopt},
      {"1.2.3.4/8x", std::nullopt},
      {"1.2.3", std::nullopt},
      {"example.org", std::nullopt},
      {"::1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_address_range(c.text), c.range) << c.text;
}

TEST(AllowedClients, TheSettingDecides) {
  struct Case {
    const char* setting;
    const char* peer;
    bool allowed;
  };
  const Case cases[] = {
      {"10.1.2.3", "10.1.2.3", true},
      {"10.1.2.3", "10.1.2.4", false},
      {"10.1.2.3", "127.0.0.1", false},  // a list replaces the default, loopback included
      {"127.0.0.1, 10.0.0.0/8", "10.200.1.1", true},
      {"192.168.0.0/16;172.16.0.0/12 \t 8.8.8.8", "172.31.255.255", true},
      {"192.168.0.0/16;172.16.0.0/12 \t 8.8.8.8", "172.32.0.1", false},
      {"0.0.0.0/0", "203.0.113.9", true},
      {"nonsense, 10.0.0.1", "10.0.0.1", true},  // entries that do not parse are passed over
      {"nonsense", "127.0.0.1", false},          // and a list of nothing valid allows nobody
  };
  for (const Case& c : cases) EXPECT_EQ(AllowedClients(c.setting).allows(address(c.peer)), c.allowed) << c.setting << " " << c.peer;
}

TEST(AllowedClients, ByDefaultLoopbackAndTheSubnetsOfThisMachine) {
  const AllowedClients by_default;
  EXPECT_TRUE(by_default.allows(address("127.0.0.1")));
  EXPECT_TRUE(by_default.allows(address("127.9.8.7")));
  ifaddrs* list = nullptr;
  ASSERT_EQ(::getifaddrs(&list), 0);
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // Interfaces that are down, or have no IPv4 address and mask, add no subnet to expect.
    if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    const in_addr own = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    const std::uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
    EXPECT_TRUE(by_default.allows(own)) << i->ifa_name;
    // Another host of the same subnet, when the subnet has one.
    if (mask != 0xFFFFFFFF) {
      in_addr neighbour{htonl((ntohl(own.s_addr) & mask) | (~mask & (ntohl(own.s_addr) + 1)))};
      EXPECT_TRUE(by_default.allows(neighbour)) << i->ifa_name;
    }
  }
  ::freeifaddrs(list);
  // An address on none of this machine's subnets.
  const std::vector<AddressRange> subnets = local_subnets();
  // These come from ranges reserved for documentation, but a test machine may still use one. The
  // first that is on no local subnet is checked and ends the test; if all three are local, nothing
  // is checked here.
  for (const char* far : {"203.0.113.77", "198.51.100.77", "192.0.2.77"}) {
    const std::uint32_t a = ntohl(address(far).s_addr);
    bool local = false;
    for (const AddressRange& s : subnets) local = local || s.contains(a);
    if (!local) {
      EXPECT_FALSE(by_default.allows(address(far))) << far;
      return;
    }
  }
}

}  // namespace
