// Many client processes on one server: mixed requests, read-modify-write cycles on bytes
// of their own (none may be lost), and a client killed in the middle of a request.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "lan_hosts.h"
#include "qorv_ex.h"
#include "raw_peers.h"
#include "testsupport/child_process.h"
#include "testsupport/poll.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace lantest;

constexpr int kClients = 32;
constexpr int kRounds = 8;
constexpr int kFirstAddress = 100;

// One client's work: its own memory byte counted up kRounds times, with other requests
// in between; true when every call gave what it should.
bool client_work(int port, int index) {
  if (ConnectServer("127.0.0.1", port) != 0) return false;
  const int address = kFirstAddress + index;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    std::uint8_t value = 0;
    ok = BRead(&value, address) == 0 && value == round && BWrite(value + 1, address) == 0;
    std::int32_t id = 0, version = 0;
    ok = ok && GetIDVersion(&id, &version) == 0 && version == 16;
    char path[260];
    ok = ok && FindPort(0, path) == 0 && std::strcmp(path, "sim:served") == 0;
    char text[8];
    ok = ok && ReadString(text, 0, 4, "") == 0;
    ok = ok && GetClientCount() >= 1;
  }
  return DisconnectServer() == 0 && ok;
}

TEST(Load, ThirtyTwoClientsLoseNoUpdate) {
  testsupport::SimKeys keys;
  keys.add_user_key("served", 0x10AD);
  // Every client here comes from one address: the limit of one address must let them all in.
  LanServer server("MaxClientsPerAddress=" + std::to_string(kClients + 1) + "\n");
  ASSERT_EQ(server.start_result(), 0);
  testsupport::ScratchDir no_keys;
  testsupport::ScopedEnv client_keys("KEYSIM_DIR", no_keys.path());

  std::vector<pid_t> clients;
  for (int i = 0; i < kClients; ++i)
    clients.push_back(testsupport::start_child([&, i] { return client_work(server.port(), i); }));

  // A client that dies half-way through a request, while the others work.
  const pid_t killed = testsupport::start_child([&] {
    RawConnection c = RawConnection::connect(server.port());
    if (!c.exchange(hello_request("DOOMED", ""), 4)) return false;
    c.send(Bytes{37, 0});
    c.receive(2);
    c.send(Bytes{0, 'x'});
    ::raise(SIGKILL);
    return true;
  });

  int succeeded = 0;
  for (pid_t pid : clients) succeeded += testsupport::child_succeeded(pid) ? 1 : 0;
  int status = 0;
  ::waitpid(killed, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(succeeded, kClients);

  const auto memory = keys.state("served").memory;
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(memory[kFirstAddress + i], kRounds) << "client " << i;

  // The server still serves, and every connection is gone.
  RawConnection after = RawConnection::connect(server.port());
  EXPECT_EQ(after.exchange(hello_request("AFTER", ""), 4), (Bytes{0, 0, 0, 0}));
  std::string count;
  testsupport::poll_until([&] { return (count = server.host().ask("count")) == "1"; });
  EXPECT_EQ(count, "1");
}

}  // namespace
