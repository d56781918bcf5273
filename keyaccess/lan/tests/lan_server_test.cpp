// The server against peers that speak byte by byte, break off, stall or send what the
// protocol does not allow; its counts and client list; the roles of a process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lan_hosts.h"
#include "qorv_ex.h"
#include "raw_peers.h"
#include "platform/registry.h"
#include "testsupport/poll.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace lantest;

const Bytes kIdentity{3};

class Server : public ::testing::Test {
 protected:
  void SetUp() override { keys_.add_user_key("served", 0x5E4E5); }
  void start(const std::string& settings = "") {
    server_.emplace(settings);
    ASSERT_EQ(server_->start_result(), 0);
  }
  RawConnection connect_with_hello(const std::string& name = "BOX", const std::string& adapter = "00-11-22-33-44-55",
                                   const char* from = nullptr) {
    RawConnection c = RawConnection::connect(server_->port(), from);
    EXPECT_EQ(c.exchange(hello_request(name, adapter), 4), (Bytes{0, 0, 0, 0}));
    return c;
  }
  // The host's answer once it equals `expected`, or the last one after a bounded wait.
  std::string host_answer(const std::string& command, const std::string& expected) {
    std::string answer;
    testsupport::poll_until([&] { return (answer = server_->host().ask(command)) == expected; });
    return answer;
  }

  testsupport::SimKeys keys_;
  std::optional<LanServer> server_;
};

TEST_F(Server, RequestsSentAByteAtATime) {
  start();
  RawConnection c = RawConnection::connect(server_->port());
  ASSERT_TRUE(c.send_slowly(with_length(hello_request("SLOW", ""))));
  EXPECT_EQ(c.receive(2), (Bytes{37, 0}));
  EXPECT_EQ(c.receive(4), (Bytes{0, 0, 0, 0}));
  ASSERT_TRUE(c.send_slowly(with_length(kIdentity)));
  EXPECT_EQ(c.receive(2), (Bytes{1, 0}));
  EXPECT_EQ(c.receive(8), (Bytes{0, 0, 0xE5, 0xE4, 0x05, 0x00, 16, 0}));
}

TEST_F(Server, MalformedRequestsGetTheirReplySizeAndUnsizableOnesCloseTheConnection) {
  start();
  RawConnection c = connect_with_hello();
  EXPECT_EQ(c.exchange(Bytes{12, 1}, 3), (Bytes{0xBC, 0xFB, 0}));     // BRead without its address
  EXPECT_EQ(c.exchange(Bytes{99}, 2), (Bytes{0xBC, 0xFB}));           // a code nobody knows
  Bytes password(83, 0);
  password[0] = 40;
  password[81] = 44;  // neither password's address
  EXPECT_EQ(c.exchange(password, 2), (Bytes{0xBC, 0xFB}));
  EXPECT_EQ(c.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);  // still in step
  ASSERT_TRUE(c.send(Bytes{13, 0}));
  EXPECT_EQ(c.receive(2), (Bytes{13, 0}));
  ASSERT_TRUE(c.send(Bytes{0x0D, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));  // ReadString of length -1
  EXPECT_TRUE(c.closed_by_peer());
  RawConnection zero = connect_with_hello();
  ASSERT_TRUE(zero.send(Bytes{0, 0}));  // a length of 0
  EXPECT_TRUE(zero.closed_by_peer());
}

TEST_F(Server, APeerThatClosesInTheMiddleOfAMessageIsDropped) {
  start();
  RawConnection other = connect_with_hello("OTHER");
  {
    RawConnection c = connect_with_hello("QUITTER");
    ASSERT_TRUE(c.send(Bytes{37, 0}));
    ASSERT_TRUE(c.receive(2));
    ASSERT_TRUE(c.send(Bytes{0, 'h', 'a', 'l', 'f'}));
  }
  EXPECT_EQ(host_answer("count", "1"), "1");
  EXPECT_EQ(other.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
}

TEST_F(Server, SlowMessagesAreCutOffButIdlePeersStay) {
  start("MessageTimeout=200\n");
  RawConnection idle = connect_with_hello("IDLE");
  RawConnection stalled = connect_with_hello("STALLED");
  ASSERT_TRUE(stalled.send(Bytes{1}));  // half a length, then nothing
  EXPECT_TRUE(stalled.closed_by_peer());
  RawConnection unread = connect_with_hello("UNREAD");
  ASSERT_TRUE(unread.send(Bytes{1, 0}));  // its echo is never read back, its request never comes
  EXPECT_TRUE(unread.closed_by_peer());
  // Each cut-off comes a whole time-out after its peer began: by this third one the idle peer
  // has sat through three.
  RawConnection late = connect_with_hello("LATE");
  ASSERT_TRUE(late.send(Bytes{1}));
  EXPECT_TRUE(late.closed_by_peer());
  EXPECT_EQ(idle.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
}

TEST_F(Server, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  start("MaxClients=2\n");
  RawConnection one = connect_with_hello("ONE");
  RawConnection two = connect_with_hello("TWO");
  RawConnection three = RawConnection::connect(server_->port());
  EXPECT_TRUE(three.closed_by_peer());
  EXPECT_EQ(server_->host().ask("count"), "2");
  two.close();
  EXPECT_EQ(host_answer("count", "1"), "1");
  RawConnection four = connect_with_hello("FOUR");
  EXPECT_EQ(four.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
}

TEST_F(Server, CountsAndTheClientList) {
  start();
  HostProgram& host = server_->host();
  EXPECT_EQ(host.ask("ip 1"), "-2005 -");
  EXPECT_EQ(host.ask("count"), "0");
  RawConnection first = connect_with_hello("FIRST", "AA-AA-AA-AA-AA-AA");
  RawConnection second = connect_with_hello("SECOND", "BB-BB-BB-BB-BB-BB");
  EXPECT_EQ(host.ask("count"), "2");
  EXPECT_EQ(host.ask("machines"), "1");
  EXPECT_EQ(host.ask("ip 1"), "0 127.0.0.1");
  EXPECT_EQ(host.ask("ip 2"), "-2006 -");
  EXPECT_EQ(host.ask("ip 0"), "-2006 -");
  EXPECT_EQ(host.ask("info 1 0"), "0|127.0.0.1|FIRST|AA-AA-AA-AA-AA-AA");
  EXPECT_EQ(host.ask("info 2 0"), "-2006|||");
  EXPECT_EQ(host.ask("info 2 1"), "0|127.0.0.1|SECOND|BB-BB-BB-BB-BB-BB");
  EXPECT_EQ(host.ask("netbios 2").substr(0, 20), "0|BB-BB-BB-BB-BB-BB|");
  EXPECT_EQ(host.ask("netbios 3"), "-2006||-1");
  // Requests 1 and 2 answer from the same list.
  EXPECT_EQ(second.exchange(Bytes{1}, 4), (Bytes{0, 0, 2, 0}));
  EXPECT_EQ(second.exchange(Bytes{2}, 4), (Bytes{0, 0, 1, 0}));
  // The counted record goes: the other connection of that machine stays uncounted.
  first.close();
  EXPECT_EQ(host_answer("count", "1"), "1");
  EXPECT_EQ(host.ask("machines"), "0");
  // After StopServer the counts stay local, and empty.
  EXPECT_EQ(host.ask("stop"), "0");
  EXPECT_TRUE(second.closed_by_peer());
  EXPECT_EQ(host.ask("count"), "0");
  EXPECT_EQ(host.ask("machines"), "0");
}

TEST_F(Server, HelloTextsThatFillTheirFieldsAreRefusedButAnswered) {
  start();
  RawConnection c = RawConnection::connect(server_->port());
  Bytes hello(37, 'X');
  hello[0] = 0;
  EXPECT_EQ(c.exchange(hello, 4), (Bytes{0xBC, 0xFB, 0, 0}));
  EXPECT_EQ(server_->host().ask("info 1 1"), "0|127.0.0.1||");
}

TEST_F(Server, StartingAgainKeepsThePortAndAnUnfitKeyServesNothing) {
  start();
  const int other_port = testsupport::free_loopback_port();
  EXPECT_EQ(server_->host().ask("start " + std::to_string(other_port) + " 0"), "0");
  EXPECT_EQ(connect_with_hello().exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
  EXPECT_FALSE(RawConnection::connect(other_port).open());
  EXPECT_EQ(server_->host().ask("start 0 5"), "-92");  // no sixth key

  keys_.remove("served");
  keys_.add_user_key("old", 1, 17);
  HostProgram unfit(loopback_settings());
  const int port = testsupport::free_loopback_port();
  EXPECT_EQ(unfit.ask("start " + std::to_string(port) + " 0"), "-2028");
  EXPECT_FALSE(RawConnection::connect(port).open());
}

TEST_F(Server, AProcessIsEitherClientOrServer) {
  start();
  // This test process as a client cannot serve.
  ASSERT_EQ(ConnectServer("127.0.0.1", server_->port()), 0);
  EXPECT_EQ(StartServer(0, testsupport::free_loopback_port(), 0, 0, 0), -1098);
  EXPECT_EQ(DisconnectServer(), 0);
  // A serving process cannot connect.
  LanServer second;
  ASSERT_EQ(second.start_result(), 0);
  EXPECT_EQ(second.host().ask("connect 127.0.0.1 " + std::to_string(server_->port())), "-1095");
  EXPECT_EQ(second.host().ask("disconnect"), "0");  // and keeps serving
  EXPECT_EQ(RawConnection::connect(second.port()).exchange(hello_request("X", ""), 4), (Bytes{0, 0, 0, 0}));
}

TEST_F(Server, ThePortOverrideComesFromTheRegistry) {
  start();
  testsupport::ScratchDir registry;
  testsupport::ScopedEnv registry_env("QORV_REGISTRY_DIR", registry.path());
  const int unused = testsupport::free_loopback_port();
  EXPECT_EQ(SetPortByReg(1), 1);
  // Without the value the given port counts.
  EXPECT_EQ(ConnectServer("127.0.0.1", unused), -1095);
  ASSERT_TRUE(platform::registry::set_value(platform::registry::Hive::CurrentUser, "Software\\CustomPort\\KeyCommPort",
                                            "CommPort", std::uint32_t(server_->port())));
  EXPECT_EQ(ConnectServer("127.0.0.1", unused), 0);
  EXPECT_EQ(DisconnectServer(), 0);
  EXPECT_EQ(SetPortByReg(0), 0);
  EXPECT_EQ(ConnectServer("127.0.0.1", unused), -1095);
}

// GBK: 接收数据错误。 and 错误,原因为：
const std::string kReceiveFailedRecord =
    "\xBD\xD3\xCA\xD5\xCA\xFD\xBE\xDD\xB4\xED\xCE\xF3\xA1\xA3" "\xB4\xED\xCE\xF3,\xD4\xAD\xD2\xF2\xCE\xAA\xA3\xBA";

// A connection that is reset, or that breaks off in the middle of a message, leaves a
// record as a failed receive does; a peer that leaves between messages leaves none.
TEST_F(Server, ResetsAndBrokenMessagesAreLogged) {
  start("MessageTimeout=300\n");
  // The length of a 3-byte request sent and its echo read back.
  auto begin_request = [](RawConnection& c) {
    c.send(Bytes{3, 0});
    c.receive(2);
  };
  struct Case {
    const char* what;
    std::function<void(RawConnection&)> leave;
    std::string record;  // empty: none
  };
  const Case cases[] = {
      {"reset between messages", [](RawConnection& c) { c.reset(); }, "Connection reset by peer"},
      {"reset in the middle of a request",
       [&](RawConnection& c) {
         begin_request(c);
         c.send(Bytes{12});
         c.reset();
       },
       "Connection reset by peer"},
      {"closed in the middle of a request",
       [&](RawConnection& c) {
         begin_request(c);
         c.send(Bytes{12});
         c.close();
       },
       "Connection reset by peer"},
      {"closed in the middle of a length",
       [](RawConnection& c) {
         c.send(Bytes{3});
         c.close();
       },
       "Connection reset by peer"},
      {"stalled in the middle of a request",
       [&](RawConnection& c) {
         begin_request(c);
         c.closed_by_peer();
       },
       "Connection timed out"},
      {"closed between messages", [](RawConnection& c) { c.close(); }, ""},
  };
  auto server_log = [&]() -> std::string {
    if (!std::filesystem::exists(server_->folder().file("ServerLog.txt"))) return "";
    return server_->folder().read_file("ServerLog.txt");
  };
  for (const Case& c : cases) {
    const std::string before = server_log();
    RawConnection peer = connect_with_hello();
    c.leave(peer);
    ASSERT_EQ(host_answer("count", "0"), "0") << c.what;
    const std::string added = server_log().substr(before.size());
    if (c.record.empty()) {
      EXPECT_EQ(added, "") << c.what;
    } else {
      EXPECT_NE(added.find(kReceiveFailedRecord + c.record), std::string::npos) << c.what << ": " << added;
      EXPECT_EQ(added.substr(added.size() - 3), std::string("\0\r\n", 3)) << c.what;
    }
  }
}

// GBK: 拒绝不在AllowedClients中的客户端：
const std::string kNotAllowedRecord =
    "\xBE\xDC\xBE\xF8\xB2\xBB\xD4\xDA" "AllowedClients" "\xD6\xD0\xB5\xC4\xBF\xCD\xBB\xA7\xB6\xCB\xA3\xBA";

TEST_F(Server, PeersThatAreNotAllowedAreClosedWhenAcceptedAndLogged) {
  start("AllowedClients=10.20.30.40, 192.0.2.0/24\n");
  RawConnection refused = RawConnection::connect(server_->port());
  EXPECT_TRUE(refused.closed_by_peer());
  EXPECT_EQ(server_->host().ask("count"), "0");
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kNotAllowedRecord + "127.0.0.1"), std::string::npos);

  LanServer loopback("AllowedClients=192.0.2.0/24 127.0.0.0/8\n");
  ASSERT_EQ(loopback.start_result(), 0);
  RawConnection allowed = RawConnection::connect(loopback.port());
  EXPECT_EQ(allowed.exchange(hello_request("OK", ""), 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(loopback.host().ask("count"), "1");
}

// GBK: 拒绝超过MaxClientsPerAddress的客户端：
const std::string kOverAddressLimitRecord =
    "\xBE\xDC\xBE\xF8\xB3\xAC\xB9\xFD" "MaxClientsPerAddress" "\xB5\xC4\xBF\xCD\xBB\xA7\xB6\xCB\xA3\xBA";
// GBK: （另有<n>次未记录）
std::string unrecorded(int n) {
  return "\xA3\xA8\xC1\xED\xD3\xD0" + std::to_string(n) + "\xB4\xCE\xCE\xB4\xBC\xC7\xC2\xBC\xA3\xA9";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Server, OnePeerCannotTakeEveryPlace) {
  start("MaxClientsPerAddress=2\n");
  std::vector<RawConnection> held;
  for (const char* name : {"ONE", "TWO"}) held.push_back(connect_with_hello(name));
  // A third from that address is closed at once and logged; another address is served,
  // and so are the first two.
  EXPECT_TRUE(RawConnection::connect(server_->port()).closed_by_peer());
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kOverAddressLimitRecord + "127.0.0.1"),
            std::string::npos);
  RawConnection other = RawConnection::connect(server_->port(), "127.0.0.2");
  EXPECT_EQ(other.exchange(hello_request("OTHER", ""), 4), (Bytes{0, 0, 0, 0}));
  for (RawConnection& c : held) EXPECT_EQ(c.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
  EXPECT_EQ(server_->host().ask("count"), "3");
  EXPECT_EQ(server_->host().ask("machines"), "2");
}

// GBK: 达到MaxClients，关闭空闲最久的客户端： and 拒绝超过MaxClients的客户端：
const std::string kIdleClosedRecord = "\xB4\xEF\xB5\xBD" "MaxClients"
    "\xA3\xAC\xB9\xD8\xB1\xD5\xBF\xD5\xCF\xD0\xD7\xEE\xBE\xC3\xB5\xC4\xBF\xCD\xBB\xA7\xB6\xCB\xA3\xBA";
const std::string kOverClientLimitRecord =
    "\xBE\xDC\xBE\xF8\xB3\xAC\xB9\xFD" "MaxClients" "\xB5\xC4\xBF\xCD\xBB\xA7\xB6\xCB\xA3\xBA";

TEST_F(Server, AFullServerServesAnAddressThatHoldsTwoLessThanTheBusiest) {
  start("MaxClients=8\n");
  // Four addresses take every place with idle connections.
  std::vector<RawConnection> held;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
    for (const char* name : {"FIRST", "SECOND"}) held.push_back(connect_with_hello(name, "", from));
  // A fifth address takes the place of the longest-idle connection, and that is logged.
  RawConnection fifth = connect_with_hello("FIFTH", "", "127.0.0.6");
  EXPECT_EQ(fifth.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
  EXPECT_TRUE(held[0].closed_by_peer());
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kIdleClosedRecord + "127.0.0.2"), std::string::npos);
  EXPECT_EQ(server_->host().ask("count"), "8");
  // An address that holds as many as the busiest is refused, and that is logged.
  EXPECT_TRUE(RawConnection::connect(server_->port(), "127.0.0.3").closed_by_peer());
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kOverClientLimitRecord + "127.0.0.3"),
            std::string::npos);
  for (std::size_t i = 1; i < held.size(); ++i)
    EXPECT_EQ(held[i].exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u) << i;
}

// Clients that work keep their connections when new addresses come to a full server: a
// client does not connect again by itself.
TEST_F(Server, AFullServerKeepsTheClientsItServesWhenNewAddressesComeAndSayNothing) {
  start("MaxClients=3\n");
  std::vector<RawConnection> working;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    working.push_back(connect_with_hello("WORKER", "", from));
    EXPECT_EQ(working.back().exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u) << from;
  }
  for (const char* from : {"127.0.0.5", "127.0.0.6"}) {
    EXPECT_TRUE(RawConnection::connect(server_->port(), from).closed_by_peer()) << from;
    EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kOverClientLimitRecord + from), std::string::npos)
        << from;
  }
  for (RawConnection& c : working) EXPECT_EQ(c.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
  EXPECT_EQ(server_->folder().read_file("ServerLog.txt").find(kIdleClosedRecord), std::string::npos);
  EXPECT_EQ(server_->host().ask("count"), "3");
}

// With the default limits, four addresses that hold sixteen connections each take every
// place; a fifth address is still served. The connection that makes room for it is one
// that has made no request yet, though others have been idle longer.
TEST_F(Server, FourAddressesWithSixteenIdleConnectionsEachLetAFifthIn) {
  start();
  const char* const addresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  constexpr std::size_t kSilent = 2 * 16 + 7;  // the eighth of 127.0.0.4 says nothing
  std::vector<RawConnection> held;
  for (const char* from : addresses)
    for (int i = 0; i < 16; ++i)
      held.push_back(held.size() == kSilent ? RawConnection::connect(server_->port(), from)
                                            : connect_with_hello("IDLE", "", from));
  EXPECT_EQ(host_answer("count", "64"), "64");
  RawConnection fifth = connect_with_hello("FIFTH", "", "127.0.0.6");
  EXPECT_EQ(fifth.exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u);
  EXPECT_TRUE(held[kSilent].closed_by_peer());
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kIdleClosedRecord + "127.0.0.4"), std::string::npos);
  // 127.0.0.4 now holds 15: making room for another of its connections would leave the
  // busiest address with fewer than 127.0.0.4, so that one is refused.
  EXPECT_TRUE(RawConnection::connect(server_->port(), "127.0.0.4").closed_by_peer());
  EXPECT_NE(server_->folder().read_file("ServerLog.txt").find(kOverClientLimitRecord + "127.0.0.4"),
            std::string::npos);
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (i == kSilent) continue;
    EXPECT_EQ(held[i].exchange(kIdentity, 8).value_or(Bytes{}).size(), 8u) << i;
  }
  EXPECT_EQ(server_->host().ask("count"), "64");
}

TEST_F(Server, ARefusedPeerLeavesOneRecordAMinuteAndACountOfTheRest) {
  start("AllowedClients=10.20.30.40\n");
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(RawConnection::connect(server_->port()).closed_by_peer()) << i;
  const std::string log = server_->folder().read_file("ServerLog.txt");
  EXPECT_EQ(occurrences(log, kNotAllowedRecord + "127.0.0.1"), 1u) << log;
  EXPECT_EQ(server_->stop(), 0);  // the minute's count goes in when the server stops
  const std::string added = server_->folder().read_file("ServerLog.txt").substr(log.size());
  EXPECT_EQ(occurrences(added, kNotAllowedRecord), 1u) << added;
  EXPECT_NE(added.find(kNotAllowedRecord + "127.0.0.1" + unrecorded(19)), std::string::npos) << added;
}

// GBK: 超过每分钟记录上限
const std::string kRecordsOverLimit = "\xB3\xAC\xB9\xFD\xC3\xBF\xB7\xD6\xD6\xD3\xBC\xC7\xC2\xBC\xC9\xCF\xCF\xDE";

TEST_F(Server, ManyAddressesAndResetsLeaveAtMostSixtyRecordsAMinute) {
  start("AllowedClients=127.0.0.1\n");
  // A hundred addresses that are not allowed, each refused once...
  for (int i = 2; i < 102; ++i) {
    const std::string from = "127.0.0." + std::to_string(i);
    ASSERT_TRUE(RawConnection::connect(server_->port(), from.c_str()).closed_by_peer()) << from;
  }
  // ...and an allowed peer that resets a hundred times in the middle of a message.
  for (int i = 0; i < 100; ++i) {
    RawConnection c = connect_with_hello();
    ASSERT_TRUE(c.send(Bytes{3, 0}) && c.receive(2) && c.send(Bytes{12})) << i;
    c.reset();
  }
  ASSERT_EQ(host_answer("count", "0"), "0");
  const std::string record_end("\0\r\n", 3);
  const std::string log = server_->folder().read_file("ServerLog.txt");
  EXPECT_EQ(occurrences(log, record_end), 60u);
  EXPECT_EQ(server_->stop(), 0);  // the count of the minute goes in when the server stops
  const std::string added = server_->folder().read_file("ServerLog.txt").substr(log.size());
  EXPECT_EQ(occurrences(added, record_end), 1u) << added;
  EXPECT_NE(added.find(kRecordsOverLimit + unrecorded(140) + record_end), std::string::npos) << added;
}

TEST_F(Server, FailuresAreLoggedInTheCurrentFolder) {
  HostProgram client;
  const int unused = testsupport::free_loopback_port();
  EXPECT_EQ(client.ask("connect 127.0.0.1 " + std::to_string(unused)), "-1095");
  const std::string log = client.folder().read_file("ServerLog.txt");
  EXPECT_NE(log.find("connect\xB4\xED\xCE\xF3\xA3\xAC\xD4\xAD\xD2\xF2\xCE\xAA\xA3\xBA" "Connection refused"),
            std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 3), std::string("\0\r\n", 3));
}

// Whatever a peer names, the server's own files stay as they are: its settings (even
// read-only), its log, its program and any library name. Such a name is refused as a name
// outside the folder is.
TEST_F(Server, APeerNeverReachesTheServersOwnFiles) {
  start();
  const testsupport::ScratchDir& folder = server_->folder();
  const std::string settings = folder.read_file("Setting.ini");
  ASSERT_EQ(::chmod(folder.file("Setting.ini").c_str(), 0444), 0);
  folder.write_file("ServerLog.txt", "earlier records");
  folder.write_file("data.bin", std::string(16, 'd'));
  std::filesystem::create_symlink("Setting.ini", folder.file("alias.ini"));
  ASSERT_EQ(ConnectServer("127.0.0.1", server_->port()), 0);
  for (const char* own : {"Setting.ini", ".\\Setting.ini", "alias.ini", "ServerLog.txt", "lan_test_host",
                          "libqorv_Ex_new.so"}) {
    EXPECT_EQ(E_Ex_3("1", "2", "data.bin", own, ""), -1092) << own;
    EXPECT_EQ(E_Ex_3("1", "2", own, "out.bin", ""), -1092) << own;
    char text[260] = {};
    EXPECT_EQ(CalText(own, text), -1092) << own;
  }
  EXPECT_EQ(folder.read_file("Setting.ini"), settings);
  EXPECT_EQ(folder.read_file("ServerLog.txt"), "earlier records");
  EXPECT_FALSE(std::filesystem::exists(folder.file("libqorv_Ex_new.so")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.bin")));
  EXPECT_EQ(E_Ex_3("1", "2", "data.bin", "out.bin", ""), 0);
  EXPECT_EQ(DisconnectServer(), 0);
}

}  // namespace
