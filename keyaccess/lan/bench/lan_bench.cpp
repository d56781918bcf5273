// A call through a LAN server against the same call made locally on the same simulated
// key, in one run: rounds of local calls and rounds of served calls alternate, so that both
// see the machine at the same moments. Each benchmark reports the local and the served
// call's time, their ratio (goal: at most 1.3), and the time of a served request that
// touches no key (GetClientCount): the wire's two round trips and the server's loop, which
// is what serving can add at best. Each also reports the processor time that a call costs:
// the local call's, and the served call's in the client and the server together (and the
// server's part). The server runs as a separate process on 127.0.0.1.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "lan_hosts.h"
#include "qorv_ex.h"
#include "testsupport/sim_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerRound = 16;

struct Setup {
  testsupport::SimKeys keys;
  std::unique_ptr<lantest::LanServer> server;
  clockid_t server_cpu{};  // the processor time of the server's process
  std::uint8_t block[16] = {0x0A, 1, 0x4A, 2, 0x8A, 3, 0xCA, 4, 0x0C, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0};
};
Setup* setup = nullptr;

void be_local() { DisconnectServer(); }
bool be_client() { return ConnectServer("127.0.0.1", setup->server->port()) == 0; }

int identity() {
  std::int32_t id = 0, version = 0;
  return GetIDVersionEx(&id, &version, "sim:served");
}

int run_block() {
  std::uint8_t a = 1, b = 2, c = 3, d = 4;
  return CalculateEx_2(setup->block, &a, &b, &c, &d, "sim:served", 16, 0);
}

// A served request without a key call.
int client_count() { return GetClientCount() == 1 ? 0 : -1; }

std::chrono::nanoseconds cpu_time(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// What a round of calls cost: its time, and the processor time of this process (the
// client, or the local call) and of the server's.
struct Spent {
  Clock::duration time{};
  std::chrono::nanoseconds own_cpu{}, server_cpu{};
};

// One round of calls, what it cost added to spent; false when a call failed.
bool round_of_calls(int (*call)(), Spent& spent) {
  const auto start = Clock::now();
  const auto own_start = cpu_time(CLOCK_PROCESS_CPUTIME_ID);
  const auto server_start = cpu_time(setup->server_cpu);
  for (int i = 0; i < kCallsPerRound; ++i)
    if (call() != 0) return false;
  spent.time += Clock::now() - start;
  spent.own_cpu += cpu_time(CLOCK_PROCESS_CPUTIME_ID) - own_start;
  spent.server_cpu += cpu_time(setup->server_cpu) - server_start;
  return true;
}

// Each iteration is one round each way and one round of bare exchanges; connecting and
// leaving happen between rounds, outside the times measured.
template <int (*Call)()>
void ServedAgainstLocal(benchmark::State& state) {
  Spent local, served, exchange;
  for (auto _ : state) {
    const auto before = local.time + served.time;
    be_local();
    if (!round_of_calls(Call, local)) return state.SkipWithError("local call failed");
    if (!be_client()) return state.SkipWithError("cannot connect");
    if (!round_of_calls(Call, served)) return state.SkipWithError("served call failed");
    if (!round_of_calls(client_count, exchange)) return state.SkipWithError("exchange failed");
    state.SetIterationTime(std::chrono::duration<double>(local.time + served.time - before).count());
  }
  be_local();
  const double calls = double(state.iterations()) * kCallsPerRound;
  const auto micros = [&](auto d) { return std::chrono::duration<double, std::micro>(d).count() / calls; };
  state.counters["local_us"] = micros(local.time);
  state.counters["served_us"] = micros(served.time);
  state.counters["exchange_us"] = micros(exchange.time);
  state.counters["ratio"] = micros(served.time) / micros(local.time);
  state.counters["local_cpu_us"] = micros(local.own_cpu);
  state.counters["served_cpu_us"] = micros(served.own_cpu + served.server_cpu);
  state.counters["server_cpu_us"] = micros(served.server_cpu);
}

BENCHMARK(ServedAgainstLocal<identity>)->Name("Identity")->UseManualTime();
BENCHMARK(ServedAgainstLocal<run_block>)->Name("RunBlock")->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // The simulated key lives in a file that every exchange rewrites; on a memory file
  // system that costs no disk flush, so what is measured is the call and the server.
  if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 0);
  Setup s;
  setup = &s;
  s.keys.add_user_key("served", 0x0BE7C4);
  s.server = std::make_unique<lantest::LanServer>();
  if (s.server->start_result() != 0) {
    std::fprintf(stderr, "the server did not start: %d\n", s.server->start_result());
    return 1;
  }
  if (::clock_getcpuclockid(s.server->host().program().pid(), &s.server_cpu) != 0) {
    std::fprintf(stderr, "the server's processor time cannot be read\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  s.server.reset();
  return 0;
}
