// A program run by a test, with its standard input and output on pipes: the test writes
// command lines to it and reads its answers line by line. Every wait is bounded, so a
// program that hangs fails the test instead of stopping it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProgram {
 public:
  // Starts program with args in folder cwd (the current folder when empty); standard error
  // goes to error_file, or stays the test's when that is empty.
  ChildProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd = "",
               const std::string& error_file = "");
  ~ChildProgram();  // closes the input, waits a little, then kills what is left
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  bool write_line(const std::string& line);
  void close_input();
  // The next line of output without its line feed; nullopt at the end of the output or
  // when none arrives in time.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Sends a command and reads its one-line answer ("" when none came).
  std::string ask(const std::string& command);

  // The exit code; -1 when the program did not end in time or ended by a signal.
  int wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  void kill();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  std::optional<int> status_;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int free_loopback_port();

// Copies a file (with its permissions); false on failure.
bool copy_file(const std::string& from, const std::string& to);

}  // namespace testsupport
