// A client (this test process, through the library's exports) and a host process that
// serves a simulated user key on 127.0.0.1. The client's own key folder is empty once it
// has connected, so whatever a call finds came from the server.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lan_hosts.h"
#include "qorv_ex.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace lantest {

inline constexpr std::uint32_t kServedId = 0x13572468;
inline constexpr std::uint32_t kCode1 = 0x1A2B3C4D;
inline constexpr std::uint32_t kCode2 = 0x5E6F7081;

class LanClient : public ::testing::Test {
 protected:
  // The type of the served key: 3 runs blocks with jumps, 6 is a clock key.
  virtual std::uint8_t served_type() const { return 3; }

  void SetUp() override {
    keys_.add_user_key("served", kServedId, 16, served_type());
    keys_.provision("served", kCode1, kCode2);
    server_.emplace();
    ASSERT_EQ(server_->start_result(), 0);
  }
  void TearDown() override {
    DisconnectServer();
    client_keys_env_.reset();
    server_.reset();
  }

  // From here on the client's own key folder is empty.
  void connect() {
    client_keys_env_.emplace("KEYSIM_DIR", client_keys_.path());
    ASSERT_EQ(ConnectServer("127.0.0.1", server_->port()), 0);
  }
  std::string server_file(const std::string& name) const { return server_->folder().file(name); }
  void write_server_file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    server_->folder().write_file(name, std::string(bytes.begin(), bytes.end()));
  }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir client_keys_;
  std::optional<lantest::LanServer> server_;
  std::optional<testsupport::ScopedEnv> client_keys_env_;
};

}  // namespace lantest
