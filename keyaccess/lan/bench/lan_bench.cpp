// A call through a LAN server against the same call made locally on the same simulated
// key, in one run: rounds of local calls and rounds of served calls alternate, so that both
// see the machine at the same moments. Each benchmark reports the local and the served
// call's time, their ratio (goal: at most 1.3), and the time of a served request that
// touches no key (GetClientCount): the wire's two round trips and the server's loop, which
// is what serving can add at best. The server runs as a separate process on 127.0.0.1.
#include <benchmark/benchmark.h>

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

// One round of calls, its time added to spent; false when a call failed.
bool round_of_calls(int (*call)(), Clock::duration& spent) {
  const auto start = Clock::now();
  for (int i = 0; i < kCallsPerRound; ++i)
    if (call() != 0) return false;
  spent += Clock::now() - start;
  return true;
}

// Each iteration is one round each way and one round of bare exchanges; connecting and
// leaving happen between rounds, outside the times measured.
template <int (*Call)()>
void ServedAgainstLocal(benchmark::State& state) {
  Clock::duration local{}, served{}, exchange{};
  for (auto _ : state) {
    const auto before = local + served;
    be_local();
    if (!round_of_calls(Call, local)) return state.SkipWithError("local call failed");
    if (!be_client()) return state.SkipWithError("cannot connect");
    if (!round_of_calls(Call, served)) return state.SkipWithError("served call failed");
    if (!round_of_calls(client_count, exchange)) return state.SkipWithError("exchange failed");
    state.SetIterationTime(std::chrono::duration<double>(local + served - before).count());
  }
  be_local();
  const double calls = double(state.iterations()) * kCallsPerRound;
  const auto micros = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / calls; };
  state.counters["local_us"] = micros(local);
  state.counters["served_us"] = micros(served);
  state.counters["exchange_us"] = micros(exchange);
  state.counters["ratio"] = micros(served) / micros(local);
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  s.server.reset();
  return 0;
}
