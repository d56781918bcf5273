/*
 * Runs the test host program in a folder of its own and, on top of it, a server on a free loopback
 * port. Commands go to the host as lines, and its answers come back as text.
 */
#include "lan_hosts.h"

namespace lantest {

namespace {
constexpr int kListenSocketFailed = -1098;
}

std::string loopback_settings(const std::string& more) {
  return "[LanServer]\nBindAddress=127.0.0.1\n" + more;
}

HostProgram::HostProgram(const std::string& setting_ini) {
  const std::string program = folder_.file("lan_test_host");
  testsupport::copy_file(LAN_TEST_HOST, program);
  // Has to be there before the program starts; with empty settings no file is made at all.
  if (!setting_ini.empty()) folder_.write_file("Setting.ini", setting_ini);
  program_ = std::make_unique<testsupport::ChildProgram>(program, std::vector<std::string>{}, folder_.path(),
                                                         folder_.file("stderr.txt"));
}

std::string HostProgram::error_output() const { return folder_.read_file("stderr.txt"); }

int HostProgram::ask_number(const std::string& command) {
  const std::string answer = ask(command);
  try {
    // Takes the leading number: "0 13738246 16" gives 0, and an answer that does not start with
    // one gives -999999.
    return std::stoi(answer);
  } catch (...) {
    return -999999;
  }
}

LanServer::LanServer(const std::string& more_settings, int key_index) : host_(loopback_settings(more_settings)) {
  // The free port may be taken between the look and the bind: try a few.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = testsupport::free_loopback_port();
    start_result_ = host_.ask_number("start " + std::to_string(port_) + " " + std::to_string(key_index));
    // Only a failed listen is worth another port; any other result stands, as does a fifth
    // failure.
    if (start_result_ != kListenSocketFailed) break;
  }
}

LanServer::~LanServer() { stop(); }

int LanServer::stop() {
  // The destructor calls this too, so a second call sends nothing and returns 0.
  if (stopped_) return 0;
  stopped_ = true;
  const int rc = host_.ask_number("stop");
  host_.program().write_line("quit");
  host_.program().wait();
  return rc;
}

}  // namespace lantest
