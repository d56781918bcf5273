// The client's exchange against servers that misbehave: a wrong echo, replies that come a
// byte at a time, a server that closes in the middle of a reply or at once.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "qorv_ex.h"
#include "raw_peers.h"
#include "testsupport/scratch_dir.h"

namespace {

using namespace lantest;

int open_descriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

class ClientFaults : public ::testing::Test {
 protected:
  void TearDown() override { DisconnectServer(); }
  // No key of its own: a call that went local would say -92.
  testsupport::ScratchDir no_keys_;
  testsupport::ScopedEnv keys_env_{"KEYSIM_DIR", no_keys_.path()};
  testsupport::ScratchDir cwd_log_;
};

TEST_F(ClientFaults, AnEchoThatDiffersEndsTheExchangeBeforeTheRequest) {
  Bytes after_echo;
  bool closed = false;
  FakeServer server([&](RawConnection& c) {
    if (!answer_hello(c)) return;
    const auto length = c.receive(2);
    if (!length) return;
    c.send(Bytes{std::uint8_t((*length)[0] + 1), (*length)[1]});
    closed = c.closed_by_peer(20s, &after_echo);
  });
  ASSERT_EQ(ConnectServer("127.0.0.1", server.port()), 0);
  std::uint8_t value = 7;
  EXPECT_EQ(BRead(&value, 3), -2022);
  EXPECT_EQ(value, 7);
  server.join();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(after_echo.empty());  // the request itself was never sent
  // The connection was out of step and is gone; the process is still a client.
  EXPECT_EQ(BRead(&value, 3), -1088);
  EXPECT_EQ(value, 7);
}

TEST_F(ClientFaults, RepliesThatArriveAByteAtATime) {
  FakeServer server([](RawConnection& c) {
    const auto length = c.receive(2);
    if (!length || !c.send_slowly(*length) || !c.receive(37) || !c.send_slowly(Bytes{0, 0, 0, 0})) return;
    const auto next = c.receive(2);
    if (!next || !c.send_slowly(*next) || !c.receive(1)) return;
    c.send_slowly(Bytes{0, 0, 0x78, 0x56, 0x34, 0x12, 0x10, 0x00});
    c.closed_by_peer();
  });
  ASSERT_EQ(ConnectServer("127.0.0.1", server.port()), 0);
  std::int32_t id = 0, version = 0;
  EXPECT_EQ(GetIDVersion(&id, &version), 0);
  EXPECT_EQ(id, 0x12345678);
  EXPECT_EQ(version, 16);
  DisconnectServer();
}

TEST_F(ClientFaults, AServerThatClosesInTheMiddleOfAReply) {
  FakeServer server([](RawConnection& c) {
    if (!answer_hello(c)) return;
    const auto length = c.receive(2);
    if (!length || !c.send(*length) || !c.receive(3)) return;
    c.send(Bytes{0, 0, 'p'});  // 3 of 262 bytes
  });
  ASSERT_EQ(ConnectServer("127.0.0.1", server.port()), 0);
  char path[260] = "unchanged";
  EXPECT_EQ(FindPort(0, path), -1088);
  server.join();
  EXPECT_STREQ(path, "unchanged");
  char text[250];
  EXPECT_EQ(GetConnectLastError(text), ECONNRESET);
  EXPECT_STRNE(text, "");
  EXPECT_EQ(FindPort(0, path), -1088);

  // Connecting again replaces the dropped connection.
  FakeServer next([](RawConnection& c) {
    if (!answer_hello(c)) return;
    const auto length = c.receive(2);
    if (!length || !c.send(*length) || !c.receive(3)) return;
    Bytes reply(262, 0);
    reply[2] = 'k';
    c.send(reply);
    c.closed_by_peer();
  });
  ASSERT_EQ(ConnectServer("127.0.0.1", next.port()), 0);
  EXPECT_EQ(FindPort(0, path), 0);
  EXPECT_STREQ(path, "k");
  DisconnectServer();
}

// E_Dec_7 of more than a request holds: requests of whole pieces, one after another, each
// reply's pieces in their place, and the bytes after the last whole piece untouched.
TEST_F(ClientFaults, ABufferLongerThanARequestGoesInSeveralRequests) {
  std::vector<int> lengths;
  FakeServer server([&](RawConnection& c) {
    if (!answer_hello(c)) return;
    for (;;) {
      const auto length = c.receive(2);
      if (!length || !c.send(*length)) return;
      const auto request = c.receive(std::size_t((*length)[0] | (*length)[1] << 8));
      if (!request || (*request)[0] != 25) return;
      const int n = (*request)[41] | (*request)[42] << 8;
      lengths.push_back(n);
      Bytes reply{0, 0};
      for (int i = 0; i < n; ++i) reply.push_back(std::uint8_t(~(*request)[43 + i]));  // the server's "deciphering"
      if (!c.send(reply)) return;
    }
  });
  ASSERT_EQ(ConnectServer("127.0.0.1", server.port()), 0);
  std::vector<std::uint8_t> in(40004), out(40004, 0xEE);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::uint8_t(i * 7 + i / 251);
  EXPECT_EQ(E_Dec_7("1", "2", in.data(), int(in.size()), out.data(), ""), 0);
  DisconnectServer();
  server.join();
  EXPECT_EQ(lengths, (std::vector<int>{32720, 7280}));
  for (std::size_t i = 0; i < 40000; ++i) ASSERT_EQ(out[i], std::uint8_t(~in[i])) << i;
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 40000, out.end()), std::vector<std::uint8_t>(4, 0xEE));
}

TEST_F(ClientFaults, AFailedHelloLeavesNoConnectionBehind) {
  const int before = open_descriptors();
  {
    FakeServer server([](RawConnection& c) { c.close(); });
    EXPECT_EQ(ConnectServer("127.0.0.1", server.port()), -1088);
  }
  {
    FakeServer server([](RawConnection& c) {
      const auto length = c.receive(2);
      if (length) c.send(Bytes{9, 9});
      c.closed_by_peer();
    });
    EXPECT_EQ(ConnectServer("127.0.0.1", server.port()), -2022);
  }
  EXPECT_EQ(open_descriptors(), before);
  // Still a stand-alone process: key calls are local (and find no key here).
  char path[260];
  EXPECT_EQ(FindPort(0, path), -92);
  EXPECT_EQ(SendString("nobody listens"), -1088);
}

TEST_F(ClientFaults, NoServerAtAll) {
  const int before = open_descriptors();
  int port = 0;
  {
    FakeServer closed([](RawConnection&) {});
    port = closed.port();
    RawConnection::connect(port);  // lets the fake server end
  }
  EXPECT_EQ(ConnectServer("127.0.0.1", port), -1095);
  char text[250];
  EXPECT_EQ(GetConnectLastError(text), ECONNREFUSED);
  EXPECT_EQ(ConnectServer(nullptr, port), -1095);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(DisconnectServer(), 0);
}

}  // namespace
