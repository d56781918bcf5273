// Who gets a place among the server's connections: the limit of one address, and a full
// server that makes room for an address holding less than the busiest one.
#include "lan/connection_limits.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lan/lan_texts.h"

namespace {

using namespace qorv_ex::lan;

constexpr in_addr_t A = 1, B = 2, C = 3, D = 4;

TEST(ConnectionLimits, WhoGetsAPlace) {
  const platform::GbkText* const serve = nullptr;
  struct Case {
    const char* what;
    int max_clients;
    int max_per_address;
    std::vector<std::pair<in_addr_t, int>> held;  // address, second of its last activity
    in_addr_t peer;
    const platform::GbkText* refusal;
    std::optional<std::size_t> make_room;
  };
  const Case cases[] = {
      {"a place is free", 4, 2, {{A, 0}, {B, 1}}, C, serve, std::nullopt},
      {"the address holds its limit", 4, 2, {{A, 0}, {A, 1}}, A, &texts::kPeerOverAddressLimit, std::nullopt},
      {"full, and the address holds its limit", 2, 2, {{A, 0}, {A, 1}}, A, &texts::kPeerOverAddressLimit,
       std::nullopt},
      {"full: the longest-idle connection of the busiest address goes, not the longest-idle one", 4, 16,
       {{A, 0}, {B, 3}, {B, 1}, {C, 2}}, D, serve, 2},
      {"full: the address may hold one less than the busiest", 4, 16, {{A, 0}, {B, 3}, {B, 1}, {C, 2}}, C, serve,
       2},
      {"full: of two busiest addresses, the longest-idle connection", 4, 16, {{A, 4}, {A, 2}, {B, 1}, {B, 3}}, C,
       serve, 2},
      {"full: one connection for each address, and a new address", 3, 16, {{A, 2}, {B, 0}, {C, 1}}, D, serve, 1},
      {"full: the address holds as many as the busiest", 4, 16, {{A, 0}, {A, 1}, {B, 2}, {B, 3}}, A,
       &texts::kPeerOverClientLimit, std::nullopt},
      {"full: one connection for each address, and one more from one", 3, 16, {{A, 2}, {B, 0}, {C, 1}}, B,
       &texts::kPeerOverClientLimit, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<HeldConnection> held;
    for (const auto& [peer, second] : c.held)
      held.push_back({peer, std::chrono::steady_clock::time_point{} + std::chrono::seconds(second)});
    const Admission admission = admit(c.peer, held, c.max_clients, c.max_per_address);
    EXPECT_EQ(admission.refusal, c.refusal) << c.what;
    EXPECT_EQ(admission.make_room, c.make_room) << c.what;
  }
}

}  // namespace
