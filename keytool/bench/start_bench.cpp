// keytool's start beside a minimal Qt Widgets window, each a process of its own started
// from this program in turn and timed up to its window's first paint: keytool_started
// (keytool as its main starts it, the libraries of its list registered already), and
// keytool_minimal_window, a program that shows one empty window. Reports keytool's time
// and, as counters, the minimal window's and the ratio of the two.
//
// Both windows go where a user's would: to the platform that QT_QPA_PLATFORM names, else to
// the session's display, else (no display) offscreen; the label names it.
//
// This program lies in keytool's program folder, which it takes as its own; its children
// run on a registry store and simulated-key folder of the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "shown_descriptor.h"
#include "testsupport/scratch_dir.h"

extern char** environ;

namespace {

// Seconds from spawning the program of this folder to its window's first paint; negative
// when it failed or took more than a minute (a question box waiting for an answer).
double TimeStart(std::vector<std::string> command) {
  const std::string program = platform::program_folder() + command[0];
  command[0] = program;
  std::vector<char*> args;
  for (std::string& arg : command) args.push_back(arg.data());
  args.push_back(nullptr);
  int shown[2];
  if (::pipe2(shown, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, shown[1], keytool::bench::kShownFd);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(shown[1]);
  double took = -1;
  if (spawned == 0) {
    pollfd wait{shown[0], POLLIN, 0};
    char byte = 0;
    if (::poll(&wait, 1, 60'000) == 1 && ::read(shown[0], &byte, 1) == 1)
      took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    else
      ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) took = -1;
  }
  ::close(shown[0]);
  return took;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each start of keytool is paired with a start of the minimal window just before it, so
// that both meet the machine in the same state; the ratio is the median of the pairs'.
void KeytoolStartBesideAMinimalWindow(benchmark::State& state) {
  testsupport::ScratchDir run;
  std::optional<testsupport::ScopedEnv> offscreen;
  if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
    state.SetLabel(platform);
  } else if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
    state.SetLabel("the session's display");
  } else {
    offscreen.emplace("QT_QPA_PLATFORM", "offscreen");
    state.SetLabel("offscreen");
  }
  testsupport::ScopedEnv registry("QORV_REGISTRY_DIR", run.file("registry"));
  testsupport::ScopedEnv keys("KEYSIM_DIR", run.file("keys"));
  std::filesystem::create_directory(run.file("keys"));
  // The configuration that registers the COM server, as scripts/run lays it out.
  std::filesystem::copy_file(KEYTOOL_CONFIG, platform::program_folder() + "ToolConfig.ini",
                             std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> keytool_start{"keytool_started"};
  const std::vector<std::string> minimal_start{"keytool_minimal_window"};
  if (TimeStart(keytool_start) < 0) {  // the first start registers
    state.SkipWithError("keytool did not start");
    return;
  }
  std::vector<double> minimal_times, ratios;
  for (auto _ : state) {
    const double minimal = TimeStart(minimal_start);
    const double keytool = TimeStart(keytool_start);
    if (minimal < 0 || keytool < 0) {
      state.SkipWithError("a start failed");
      return;
    }
    state.SetIterationTime(keytool);
    minimal_times.push_back(minimal);
    ratios.push_back(keytool / minimal);
  }
  // Medians: on a busy machine a single start can take many times as long.
  state.counters["minimal_window_ms"] = Median(minimal_times) * 1000;
  state.counters["ratio"] = Median(ratios);
}
BENCHMARK(KeytoolStartBesideAMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
