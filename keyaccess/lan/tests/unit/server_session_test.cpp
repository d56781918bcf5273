// One connection's exchanges as the server runs them: length, echo, request, reply.
#include "lan/server_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorv_ex::lan::ServerSession;
using Bytes = std::vector<std::uint8_t>;

// Answers each request with its own bytes reversed, or closes on a request "x".
ServerSession reversing_session(int& calls) {
  return ServerSession([&calls](std::span<const std::uint8_t> request) -> std::optional<Bytes> {
    ++calls;
    if (request.size() == 1 && request[0] == 'x') return std::nullopt;
    return Bytes(request.rbegin(), request.rend());
  });
}

// Feeds bytes one at a time, as the slowest peer would send them.
void feed_slowly(ServerSession& s, const Bytes& bytes) {
  for (std::uint8_t b : bytes) {
    ASSERT_GT(s.wanted(), 0u);
    s.received(&b, 1);
  }
}

Bytes drain(ServerSession& s) {
  Bytes out;
  while (!s.output().empty()) {
    out.push_back(s.output()[0]);
    s.sent(1);  // the slowest writes too
  }
  return out;
}

TEST(ServerSession, EchoesTheLengthThenAnswersTheRequest) {
  int calls = 0;
  ServerSession s = reversing_session(calls);
  EXPECT_FALSE(s.in_exchange());
  EXPECT_EQ(s.wanted(), 2u);
  feed_slowly(s, {3});
  EXPECT_TRUE(s.in_exchange());
  feed_slowly(s, {0});
  EXPECT_EQ(s.wanted(), 0u);  // nothing is read before the echo has gone
  EXPECT_EQ(drain(s), (Bytes{3, 0}));
  EXPECT_EQ(s.wanted(), 3u);
  feed_slowly(s, {'a', 'b'});
  EXPECT_FALSE(s.requested());  // a request only counts once it has come whole
  feed_slowly(s, {'c'});
  EXPECT_TRUE(s.requested());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.wanted(), 0u);
  EXPECT_TRUE(s.in_exchange());
  EXPECT_EQ(drain(s), (Bytes{'c', 'b', 'a'}));
  EXPECT_FALSE(s.in_exchange());
  EXPECT_EQ(s.wanted(), 2u);

  // A second exchange on the same connection.
  feed_slowly(s, {1, 0});
  EXPECT_EQ(drain(s), (Bytes{1, 0}));
  feed_slowly(s, {'z'});
  EXPECT_EQ(drain(s), (Bytes{'z'}));
  EXPECT_FALSE(s.ended());
}

TEST(ServerSession, NeverTakesMoreThanThePartItReads) {
  int calls = 0;
  ServerSession s = reversing_session(calls);
  const Bytes burst{2, 0, 'p', 'q', 9, 9};
  s.received(burst.data(), burst.size());  // only the length is taken
  EXPECT_EQ(drain(s), (Bytes{2, 0}));
  EXPECT_EQ(calls, 0);
}

TEST(ServerSession, LengthsBelowOneAndRefusedRequestsEndIt) {
  for (const Bytes& length : {Bytes{0, 0}, Bytes{0xFF, 0xFF}, Bytes{0x00, 0x80}}) {
    int calls = 0;
    ServerSession s = reversing_session(calls);
    s.received(length.data(), 2);
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.wanted(), 0u);
    EXPECT_TRUE(s.output().empty());
  }
  int calls = 0;
  ServerSession s = reversing_session(calls);
  feed_slowly(s, {1, 0});
  drain(s);
  feed_slowly(s, {'x'});
  EXPECT_TRUE(s.ended());
  EXPECT_TRUE(s.output().empty());
}

TEST(ServerSession, TheLargestRequestIsAccepted) {
  int calls = 0;
  ServerSession s = reversing_session(calls);
  feed_slowly(s, {0xFF, 0x7F});
  drain(s);
  EXPECT_EQ(s.wanted(), 32767u);
  const Bytes body(32767, 7);
  s.received(body.data(), body.size());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.output().size(), 32767u);
}

}  // namespace
