// Every request code end to end, for discovery, identity, the server's own requests and
// the runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "lan_client_fixture.h"
#include "qorv_ex.h"
#include "testsupport/block_builder.h"
#include "testsupport/child_process.h"
#include "testsupport/poll.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using keyaccess::KeyRegisters;
using testsupport::blocks::A;
using testsupport::blocks::B;
using testsupport::blocks::C;
using testsupport::blocks::D;
using testsupport::blocks::add;
using testsupport::blocks::load;
using testsupport::blocks::rotate_left;
using testsupport::blocks::set_of;
using testsupport::blocks::sub;
using testsupport::blocks::xor_reg;
using testsupport::blocks::encipher_with_master_key;
using testsupport::blocks::run_in_software;

using lantest::kCode1;
using lantest::kCode2;
using lantest::kServedId;
using lantest::LanClient;
const KeyRegisters kStart{9, 8, 7, 6};

const std::vector<std::uint8_t> kSet = set_of({
    {load(A, 5), add(B, A, 3), xor_reg(C, B, D), rotate_left(D, C)},
    {sub(A, A, 1), add(D, D, 0x40), xor_reg(B, B, C)},
});

TEST_F(LanClient, IdentityAndDiscoveryComeFromTheServedKey) {
  connect();
  std::int32_t id = 0, version = 0, type = 0;
  ASSERT_EQ(GetIDVersion(&id, &version), 0);
  EXPECT_EQ(std::uint32_t(id), kServedId);
  EXPECT_EQ(version, 16);
  ASSERT_EQ(GetIDVersionEx(&id, &version, "sim:not-sent"), 0);
  EXPECT_EQ(std::uint32_t(id), kServedId);
  ASSERT_EQ(GetVersion_2(&type, ""), 0);
  EXPECT_EQ(type, 3);

  char path[260];
  std::memset(path, 'x', sizeof path);
  ASSERT_EQ(FindPort(0, path), 0);
  EXPECT_STREQ(path, "sim:served");
  EXPECT_EQ(FindPort(1, path), -92);
  EXPECT_STREQ(path, "");
}

TEST_F(LanClient, CountsAndHelloAsTheServerSeesThem) {
  connect();
  EXPECT_EQ(GetClientCount(), 1);
  EXPECT_EQ(GetMachineCount(), 1);
  EXPECT_EQ(server_->host().ask_number("count"), 1);
  const std::string info = server_->host().ask("info 1 0");
  EXPECT_TRUE(info.rfind("0|127.0.0.1|", 0) == 0) << info;
}

// True when the child exits with 0 within the limit; a child still running is killed.
bool child_exits_well(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  if (!testsupport::poll_until([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, limit)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Children forked from a client call through connections of their own, each with its
// hello, while the parent goes on through its connection.
TEST_F(LanClient, AForkedChildCallsThroughAConnectionOfItsOwn) {
  connect();
  auto calls = [](int n) {
    for (int i = 0; i < n; ++i) {
      std::int32_t id = 0, version = 0;
      if (GetIDVersion(&id, &version) != 0 || std::uint32_t(id) != kServedId) return false;
    }
    return true;
  };
  std::vector<pid_t> children;
  for (int i = 0; i < 3; ++i)
    children.push_back(testsupport::start_child([&] { return calls(30) && GetClientCount() >= 2; }));
  EXPECT_TRUE(calls(30));
  for (pid_t child : children) EXPECT_TRUE(child_exits_well(child, std::chrono::seconds(30)));
  EXPECT_TRUE(calls(1));
  // The children's connections leave with them; the server sees that a little later.
  int count = 0;
  testsupport::poll_until([&] { return (count = GetClientCount()) == 1; });
  EXPECT_EQ(count, 1);
}

// A forked child whose threads make their first calls at the same moment opens one
// connection of its own: whichever thread comes first opens it, and the others wait for it
// rather than finding no connection and dropping the one just opened.
TEST_F(LanClient, ForkedChildThreadsThatStartTogetherShareOneNewConnection) {
  connect();
  // Waves of a few children, so that the server's limit of connections from one address
  // never refuses one, even before it has seen the last wave's leave.
  constexpr int kWaves = 4, kChildrenPerWave = 6, kThreads = 4, kCalls = 25;
  const auto threads_call_at_once = [] {
    std::barrier start(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int i = 0; i < kCalls; ++i) {
          std::int32_t id = 0, version = 0;
          if (GetIDVersion(&id, &version) != 0 || std::uint32_t(id) != kServedId) ++wrong;
        }
      });
    for (std::thread& t : threads) t.join();
    return wrong.load() == 0;
  };
  int failed = 0;
  for (int wave = 0; wave < kWaves; ++wave) {
    std::vector<pid_t> children;
    for (int i = 0; i < kChildrenPerWave; ++i) children.push_back(testsupport::start_child(threads_call_at_once));
    for (pid_t child : children) failed += child_exits_well(child, std::chrono::seconds(60)) ? 0 : 1;
  }
  EXPECT_EQ(failed, 0) << "children with a wrong or failed call, of " << kWaves * kChildrenPerWave;
}

TEST_F(LanClient, TextsGoToTheInfoWindowOnlyWhenTheHostHasOne) {
  connect();
  EXPECT_EQ(SendString("before any window"), -2107);
  ASSERT_EQ(server_->host().ask("window 1"), "ok");
  EXPECT_EQ(SendString("hello there"), 0);
  EXPECT_EQ(SendString(""), 0);
  EXPECT_EQ(server_->folder().read_file("info.txt"), "hello there\n\n");
  ASSERT_EQ(server_->host().ask("window 0"), "ok");
  EXPECT_EQ(SendString("after"), -2107);
}

TEST_F(LanClient, ServerTimeHasNoLeadingZeros) {
  connect();
  char text[48];
  std::memset(text, 'x', sizeof text);
  ASSERT_EQ(GetSystemDateTime(text), 0);
  EXPECT_TRUE(std::regex_match(text, std::regex("[1-9][0-9]*-[1-9][0-9]?-[1-9][0-9]? "
                                                "(0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]?)")))
      << text;
}

// Runs give the registers that the set computes, both locally on the served key and
// through the server.
TEST_F(LanClient, RunsGiveTheRegistersOfTheSetBothWays) {
  std::vector<std::uint8_t> compiled = encipher_with_master_key(kCode1, kCode2, kSet);
  std::vector<std::uint8_t> file(8 + compiled.size(), 0x5A);
  std::copy(compiled.begin(), compiled.end(), file.begin() + 8);
  write_server_file("sets.Exp", file);
  const std::vector<std::uint8_t> first_block(kSet.begin(), kSet.begin() + 16);
  write_server_file("plain.qqq", first_block);
  const std::int32_t length = std::int32_t(kSet.size());
  const KeyRegisters whole_set = run_in_software(kSet, kStart);
  const KeyRegisters one_block = run_in_software(first_block, kStart);

  struct Run {
    const char* what;
    KeyRegisters expected;
    std::function<int(const std::string& folder, KeyRegisters&)> call;
  };
  const std::vector<Run> runs = {
      {"Cal_2", whole_set, [&](const std::string& f, KeyRegisters& r) {
         return Cal_2((f + "sets.Exp").c_str(), 8, length, &r.a, &r.b, &r.c, &r.d, "", 0);
       }},
      {"CalculateEx_3", one_block, [&](const std::string& f, KeyRegisters& r) {
         return CalculateEx_3((f + "plain.qqq").c_str(), 0, 16, &r.a, &r.b, &r.c, &r.d, "", 0);
       }},
      {"Cal", one_block, [&](const std::string& f, KeyRegisters& r) {
         return Cal((f + "sets.Exp").c_str(), 8, &r.a, &r.b, &r.c, &r.d);
       }},
      {"Calculate", one_block, [&](const std::string&, KeyRegisters& r) {
         return Calculate(kSet.data(), &r.a, &r.b, &r.c, &r.d);
       }},
      {"CalculateEx_2", whole_set, [&](const std::string&, KeyRegisters& r) {
         return CalculateEx_2(kSet.data(), &r.a, &r.b, &r.c, &r.d, "", length, 0);
       }},
      {"CalculateEx", one_block, [&](const std::string& f, KeyRegisters& r) {
         return CalculateEx((f + "plain.qqq").c_str(), &r.a, &r.b, &r.c, &r.d, "");
       }},
      {"Calculate_2", one_block, [&](const std::string& f, KeyRegisters& r) {
         return Calculate_2((f + "plain.qqq").c_str(), &r.a, &r.b, &r.c, &r.d);
       }},
  };
  auto run_all = [&](const std::string& folder, const char* way) {
    for (const Run& run : runs) {
      KeyRegisters r = kStart;
      EXPECT_EQ(run.call(folder, r), 0) << way << " " << run.what;
      EXPECT_EQ(r, run.expected) << way << " " << run.what;
    }
  };

  ASSERT_EQ(e_Ini("sim:served"), 0);
  run_all(server_->folder().path() + "/", "local");
  SetAuth("0", "0");  // the client's own decode key is of no use to the server

  connect();
  ASSERT_EQ(e_Ini(""), 0);  // loads the server's decode key from the served key
  run_all("", "served");
  EXPECT_NE(whole_set, kStart);
  EXPECT_NE(one_block, kStart);
}

TEST_F(LanClient, SetAuthSetsTheServersDecodeKey) {
  write_server_file("sets.Exp", encipher_with_master_key(kCode1, kCode2, kSet));
  connect();
  SetAuth("0", "0");
  KeyRegisters wrong = kStart;
  ASSERT_EQ(Cal_2("sets.Exp", 0, std::int32_t(kSet.size()), &wrong.a, &wrong.b, &wrong.c, &wrong.d, "", 100), 0);
  // The decode key as e_Ini would read it, in its two hexadecimal halves.
  const auto key = keys_.state("served").memory;
  char h1[9], h2[9];
  std::snprintf(h1, sizeof h1, "%02x%02x%02x%02x", key[3], key[2], key[1], key[0]);
  std::snprintf(h2, sizeof h2, "%02x%02x%02x%02x", key[7], key[6], key[5], key[4]);
  SetAuth(h1, h2);
  KeyRegisters right = kStart;
  ASSERT_EQ(Cal_2("sets.Exp", 0, std::int32_t(kSet.size()), &right.a, &right.b, &right.c, &right.d, "", 100), 0);
  EXPECT_EQ(right, run_in_software(kSet, kStart));
  EXPECT_NE(wrong, right);
}

}  // namespace
