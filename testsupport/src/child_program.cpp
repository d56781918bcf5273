/*
 * Runs a program as a child process and talks to it line by line through pipes on its standard
 * input and output. ask() chains write_line() and read_line(), while wait() and kill() both reap
 * the child and record the outcome in status_, so that it is reaped once. Two helpers find a
 * loopback port and copy a file.
 */
#include "testsupport/child_program.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;
}

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& error_file) {
  int to_child[2], from_child[2];
  // O_CLOEXEC closes these ends at exec, while the dup2 copies on 0 and 1 stay open. Without it
  // the program would inherit the write end of its own input and never see end of file.
  if (::pipe2(to_child, O_CLOEXEC) != 0) return;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_strings, which must not change or go away before execv.
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    if (!error_file.empty()) {
      // Set-up failures reach the parent as exit codes: 125 for the error file, 126 for the
      // folder, 127 for exec.
      const int err = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      if (err < 0 || ::dup2(err, 2) < 0) _exit(125);
    }
    // The folder changes before exec, so a relative program path is looked up from cwd.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) _exit(126);
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  in_ = to_child[1];
  out_ = from_child[0];
  if (pid_ < 0) {
    close_input();
    ::close(out_);
    out_ = -1;
  }
}

ChildProgram::~ChildProgram() {
  close_input();
  // Closing the input lets a child that reads to end of file finish by itself within ten seconds.
  // wait() also gives -1 for a child ended by a signal, so status_ is looked at again before
  // killing.
  if (pid_ > 0 && !status_ && wait(std::chrono::seconds(10)) == -1 && !status_) kill();
  if (out_ >= 0) ::close(out_);
}

bool ChildProgram::write_line(const std::string& line) {
  if (in_ < 0) return false;
  const std::string text = line + "\n";
  std::size_t done = 0;
  // A child that has ended must not end the test with SIGPIPE.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  while (done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A partial write continues from done; an error leaves done short, which makes the result
    // false.
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  return done == text.size();
}

void ChildProgram::close_input() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

std::optional<std::string> ChildProgram::read_line(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Buffered text is served before the pipe is read, even with a zero timeout. With "a\nb\nc"
    // buffered, two calls return "a" and "b", and "c" stays until its newline arrives.
    const auto end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Less than one whole millisecond left is cut to 0 and counts as timed out.
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, std::size_t(n));
  }
}

// An empty answer can mean a failed write, a timeout, a closed pipe or a truly empty line.
std::string ChildProgram::ask(const std::string& command) {
  if (!write_line(command)) return "";
  return read_line().value_or("");
}

// Returns -1 for a child that never started, is still running at the deadline or was ended by a
// signal; only in the last case is status_ set.
int ChildProgram::wait(std::chrono::milliseconds timeout) {
  if (status_) return *status_;
  if (pid_ <= 0) return -1;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return *status_;
    }
    if (done < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProgram::kill() {
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Recorded so that later calls to wait() or kill() do not use a pid that is already reaped.
  status_ = -1;
}

// Binding to port 0 makes the kernel pick a free port, which getsockname reads back; -1 means
// failure.
int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool copy_file(const std::string& from, const std::string& to) {
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace testsupport
