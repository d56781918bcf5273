// Who gets a place among the server's connections: the limit of one address, and a full
// server that makes room only for an address holding at least two less than the busiest.
#include "lan/connection_limits.h"

#include <gtest/gtest.h>

#include <vector>

#include "lan/lan_texts.h"

namespace {

using namespace qorv_ex::lan;

// The cases only need the addresses to differ, so small numbers do.
constexpr in_addr_t A = 1, B = 2, C = 3, D = 4;

TEST(ConnectionLimits, WhoGetsAPlace) {
  // A null refusal means the peer is served. Refusals are compared as pointers, so admit has to
  // return the address of the text object itself.
  const platform::GbkText* const serve = nullptr;
  struct Held {
    in_addr_t peer;
    int second;              // of its last activity
    bool requested = true;   // it has made a request
  };
  struct Case {
    const char* what;
    int max_clients;
    int max_per_address;
    std::vector<Held> held;
    in_addr_t peer;
    const platform::GbkText* refusal;
    // Index into `held` of the connection that must go, so the order of each list matters; empty
    // when nothing has to close.
    std::optional<std::size_t> make_room;
  };
  // In the case of two less, B holds three and C one, so B gives up its connection of second 1, at
  // index 2. At one less, a swap would only turn the difference round, so the newcomer is refused.
  // A new address counts as holding none.
  const Case cases[] = {
      {"a place is free", 4, 2, {{A, 0}, {B, 1}}, C, serve, std::nullopt},
      {"the address holds its limit", 4, 2, {{A, 0}, {A, 1}}, A, &texts::kPeerOverAddressLimit, std::nullopt},
      {"full, and the address holds its limit", 2, 2, {{A, 0}, {A, 1}}, A, &texts::kPeerOverAddressLimit,
       std::nullopt},
      {"full: the longest-idle connection of the busiest address goes, not the longest-idle one", 4, 16,
       {{A, 0}, {B, 3}, {B, 1}, {C, 2}}, D, serve, 2},
      {"full: the address holds one less than the busiest", 4, 16, {{A, 0}, {B, 3}, {B, 1}, {C, 2}}, C,
       &texts::kPeerOverClientLimit, std::nullopt},
      {"full: the address holds two less than the busiest", 5, 16, {{A, 0}, {B, 3}, {B, 1}, {B, 4}, {C, 2}}, C,
       serve, 2},
      {"full: of two busiest addresses, the longest-idle connection", 4, 16, {{A, 4}, {A, 2}, {B, 1}, {B, 3}}, C,
       serve, 2},
      {"full: a connection without a request goes before those idle longer", 4, 16,
       {{A, 0}, {A, 1}, {B, 2}, {B, 3, false}}, C, serve, 3},
      {"full: of two without a request, the longest idle", 4, 16,
       {{A, 0}, {A, 3, false}, {B, 2, false}, {B, 1}}, C, serve, 2},
      {"full: one connection for each address, and a new address", 3, 16, {{A, 2}, {B, 0}, {C, 1}}, D,
       &texts::kPeerOverClientLimit, std::nullopt},
      {"full: the address holds as many as the busiest", 4, 16, {{A, 0}, {A, 1}, {B, 2}, {B, 3}}, A,
       &texts::kPeerOverClientLimit, std::nullopt},
      {"full: one connection for each address, and one more from one", 3, 16, {{A, 2}, {B, 0}, {C, 1}}, B,
       &texts::kPeerOverClientLimit, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<HeldConnection> held;
    // Seconds are counted from the clock's epoch, not from now, so idle times are exact and do not
    // depend on how fast the test runs.
    for (const Held& h : c.held)
      held.push_back({h.peer, std::chrono::steady_clock::time_point{} + std::chrono::seconds(h.second), h.requested});
    const Admission admission = admit(c.peer, held, c.max_clients, c.max_per_address);
    EXPECT_EQ(admission.refusal, c.refusal) << c.what;
    EXPECT_EQ(admission.make_room, c.make_room) << c.what;
  }
}

}  // namespace
