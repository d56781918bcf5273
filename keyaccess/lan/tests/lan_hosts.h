// Processes of the LAN tests: copies of lan_test_host, each in a folder of its own that
// becomes its program folder, so that its Setting.ini and the files its peers name are
// the test's own.
#pragma once
#include <memory>
#include <string>

#include "testsupport/child_program.h"
#include "testsupport/scratch_dir.h"

namespace lantest {

// Settings that keep a server on the loopback address.
std::string loopback_settings(const std::string& more = "");

class HostProgram {
 public:
  // Writes setting_ini (when not empty) as the host's Setting.ini and starts it; its
  // standard error goes to the file "stderr.txt" in its folder.
  explicit HostProgram(const std::string& setting_ini = "");
  std::string error_output() const;

  const testsupport::ScratchDir& folder() const { return folder_; }
  testsupport::ChildProgram& program() { return *program_; }
  std::string ask(const std::string& command) { return program_->ask(command); }
  int ask_number(const std::string& command);

 private:
  testsupport::ScratchDir folder_;
  std::unique_ptr<testsupport::ChildProgram> program_;
};

// A host serving the user key of index key_index on a free port of 127.0.0.1.
class LanServer {
 public:
  explicit LanServer(const std::string& more_settings = "", int key_index = 0);
  ~LanServer();

  int start_result() const { return start_result_; }
  int port() const { return port_; }
  HostProgram& host() { return host_; }
  const testsupport::ScratchDir& folder() const { return host_.folder(); }
  int stop();

 private:
  HostProgram host_;
  int port_ = 0;
  int start_result_ = 0;
  bool stopped_ = false;
};

}  // namespace lantest
