// Requests per second through a LAN server against the same calls made locally on the same
// simulated key. The server runs as a separate process on 127.0.0.1; goal: serving adds
// under 50% to a call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "lan_hosts.h"
#include "qorv_ex.h"
#include "testsupport/sim_keys.h"

namespace {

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

template <int (*Call)()>
void Local(benchmark::State& state) {
  be_local();
  for (auto _ : state)
    if (Call() != 0) state.SkipWithError("call failed");
}

template <int (*Call)()>
void Served(benchmark::State& state) {
  if (!be_client()) {
    state.SkipWithError("cannot connect");
    return;
  }
  for (auto _ : state)
    if (Call() != 0) state.SkipWithError("call failed");
  be_local();
}

BENCHMARK(Local<identity>)->Name("Identity/local")->UseRealTime();
BENCHMARK(Served<identity>)->Name("Identity/served")->UseRealTime();
BENCHMARK(Local<run_block>)->Name("RunBlock/local")->UseRealTime();
BENCHMARK(Served<run_block>)->Name("RunBlock/served")->UseRealTime();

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
