#include "lan/dialog_plugin/display_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace connect_dialog {

namespace {

using Clock = std::chrono::steady_clock;

// The program's standard output: one byte when the server answered. Closed on exec, so that
// no child that another thread starts holds it open past the program's end.
class ResultPipe {
 public:
  ResultPipe() { ok_ = ::pipe2(fds_, O_CLOEXEC) == 0; }
  ~ResultPipe() {
    close_write_end();
    if (ok_) ::close(fds_[0]);
  }
  ResultPipe(const ResultPipe&) = delete;
  ResultPipe& operator=(const ResultPipe&) = delete;

  bool ok() const { return ok_; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_write_end() {
    if (ok_ && fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
  bool ok_ = false;
};

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

struct Outcome {
  bool answered = false;  // the program wrote its byte
  bool ended = false;     // its output closed: it has ended, or is about to
};

// What the program says before the deadline.
Outcome read_outcome(int fd, Clock::time_point deadline) {
  Outcome outcome;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return outcome;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return outcome;
    char byte = 0;
    const ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) {
      outcome.ended = true;
      return outcome;
    }
    outcome.answered = true;
  }
}

}  // namespace

bool display_server_answers(const std::string& program, DisplayServer server) {
  ResultPipe result;
  if (!result.ok()) return false;
  SpawnActions actions;
  ::posix_spawn_file_actions_adddup2(actions.get(), result.write_end(), STDOUT_FILENO);
  std::string name = program;
  std::string argument = server == DisplayServer::X11 ? kX11Argument : kWaylandArgument;
  char* argv[] = {name.data(), argument.data(), nullptr};
  const Clock::time_point deadline = Clock::now() + kProbeTime;
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv, environ) != 0) return false;
  result.close_write_end();

  const Outcome outcome = read_outcome(result.read_end(), deadline);
  if (!outcome.ended) ::kill(pid, SIGKILL);  // still waiting on the server: it would wait for ever
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return outcome.answered;
}

}  // namespace connect_dialog
