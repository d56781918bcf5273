// One GetIDVersionEx on a simulated key against the bare simulated exchange underneath it:
// the difference is the library's own cost (lock, open, framing).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "keysim/key_store.h"
#include "qorv_ex.h"
#include "testsupport/scratch_dir.h"

namespace {

// The order of the members matters: the directory must exist before the environment variable and
// the file name are made from it. The constructor body then writes the key file, last of all.
struct SimulatedKey {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env{"KEYSIM_DIR", dir.path()};
  std::string file = keysim::state_file(dir.path(), "sim:bench");
  SimulatedKey() { keysim::write_key(file, keysim::make_user_key(0x1234)); }
};

void BareSimulatedExchange(benchmark::State& state) {
  SimulatedKey key;
  // Byte 0 is the report ID in both buffers: commands go out in report 2, answers come back in
  // report 1.
  std::uint8_t report[keysim::kReportLength] = {2, 0x01, 0x05, 0x01};
  std::uint8_t answer[keysim::kReportLength] = {1};
  for (auto _ : state) {
    // The same three steps that a library call needs: open, send, receive.
    keysim::device_can_open(key.file);
    keysim::device_set_feature(key.file, report, sizeof report);
    keysim::device_get_feature(key.file, answer, sizeof answer);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BareSimulatedExchange);

void GetIDVersionExWithPath(benchmark::State& state) {
  // Built ahead of the timed loop, so creating the key file is not measured.
  SimulatedKey key;
  std::int32_t id = 0, version = 0;
  for (auto _ : state) {
    if (GetIDVersionEx(&id, &version, "sim:bench") != 0) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(id);
  }
}
BENCHMARK(GetIDVersionExWithPath);

}  // namespace

BENCHMARK_MAIN();
