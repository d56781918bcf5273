/*
 * Reads the host name and the packet-level address of a network adapter from the system, and
 * answers a failed query with an empty text.
 */
#include "lan/machine_identity.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdio>

namespace qorv_ex::lan {

std::string computer_name() {
  char name[256] = {};
  // The last byte is held back so that a cut name still ends in zero.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  std::string text(name);
  // The short name, as the machine is known on the local network.
  text = text.substr(0, text.find('.'));
  // "reception-desk-04.example" becomes "reception-desk-" here.
  return text.substr(0, 15);
}

std::string adapter_address() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  int best_index = 0;
  std::string best;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (link->sll_halen != 6) continue;
    // The system's list has no promised order, so the lowest interface index seen so far is kept.
    if (!best.empty() && link->sll_ifindex >= best_index) continue;
    const unsigned char* m = link->sll_addr;
    char text[20];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    best = text;
    best_index = link->sll_ifindex;
  }
  ::freeifaddrs(list);
  return best;
}

}  // namespace qorv_ex::lan
