/*
 * Failures go through report, which builds the text, appends it to the log file and then may hand
 * it to a detached thread that shows it. The public report functions differ in where the error
 * number comes from: errno or the stored last error. That stored error and the info mode are
 * shared by all threads of the process.
 */
#include "lan/net_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "lan/lan_messages.h"
#include "lan/lan_texts.h"
#include "platform/codepage.h"

namespace qorv_ex::lan {

namespace {

constexpr std::size_t kReportBuffer = 300;  // text buffers of a report and of a log line
constexpr std::size_t kLastErrorText = 250; // GetConnectLastError writes at most this much

std::atomic<int> info_mode{2};
std::atomic<int> last_error{0};

std::mutex& log_lock() {
  static std::mutex lock;
  return lock;
}

void show_report(std::string title, std::string body) {
  if (info_mode.load() != kShowMessages) return;
  try {
    std::thread([title = std::move(title), body = std::move(body)] {
      // Asked again because the mode may have changed before the thread got to run.
      if (info_mode.load() != kShowMessages) return;
      show_plain_message(title, body);
    }).detach();
  } catch (...) {
    // A report never fails towards its caller.
  }
}

void report(const char* text, const char* joining, int error) {
  const std::string title(platform::cut_gbk(text ? text : "", kReportBuffer - 1));
  // The body starts with the title, so a title near 299 bytes leaves hardly any room for the
  // error's text.
  const std::string body(platform::cut_gbk(title + joining + system_error_text(error), kReportBuffer - 1));
  write_server_log(body);
  show_report(title, body);
}

}  // namespace

void store_socket_error(int error) { last_error.store(error); }
int last_socket_error() { return last_error.load(); }

std::string system_error_text(int error) {
  // Error 0 gives no text instead of the system's wording for success.
  const char* text = error ? strerrordesc_np(error) : nullptr;
  return text ? std::string(text) : std::string();
}

void write_server_log(std::string_view text) {
  // Keeps the threads of this process apart; O_APPEND places the records of other processes.
  std::lock_guard lock(log_lock());
  const int fd = ::open(kLogFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%d--%d--%d %d:%d:%d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  // Only stamp and text are cut, to 299 bytes; the three closing bytes come after, so a record has
  // at most 302 and keeps its end.
  std::string record(platform::cut_gbk(std::string(stamp) + std::string(text), kReportBuffer - 1));
  record.push_back('\0');
  record += "\r\n";
  // One write per record, so that records of several processes never interleave.
  [[maybe_unused]] ssize_t written = ::write(fd, record.data(), record.size());
  ::close(fd);
}

void report_net_error(const char* text) { report(text, texts::kJoinNet.c_str(), errno); }

void report_socket_error(const char* text) { report(text, texts::kJoinSocket.c_str(), last_socket_error()); }

void report_failed_call(const char* text) {
  // Taken first, because writing the log makes system calls that can change errno.
  const int error = errno;
  store_socket_error(error);
  report_socket_error(text);
  errno = error;
}

int set_info_mode(int mode) {
  info_mode.store(mode);
  return mode;
}

int get_info_mode() { return info_mode.load(); }

int connect_last_error(char* out) {
  const int error = last_socket_error();
  if (out) {
    const std::string text(platform::cut_gbk(system_error_text(error), kLastErrorText - 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
  }
  return error;
}

}  // namespace qorv_ex::lan
