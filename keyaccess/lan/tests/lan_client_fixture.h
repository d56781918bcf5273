// A client (this test process, through the library's exports) and a host process that
// serves a simulated user key on 127.0.0.1. The client's own key folder is empty once it
// has connected, so whatever a call finds came from the server.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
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
// Both passwords of a simulated clock key as it leaves the factory.
inline constexpr const char* kFactory1 = "5A3C9E17";
inline constexpr const char* kFactory2 = "5A3C9E17";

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

// One call, what it must give as text (its result and its outputs), and the call itself,
// which takes the folder its file names lie in ("" through the server).
struct Case {
  const char* what;
  std::string expected;
  std::function<std::string(const std::string& folder)> call;
};

// A file that the calls write in the server's folder, and what it must hold.
struct Output {
  std::string name;
  std::string expected;
};

// Calls made locally on the served key (with full names) and then through the server
// (with names in its folder): each must give what it should both ways.
class SameAsLocal : public LanClient {
 protected:
  // Runs the cases locally, checks and removes the outputs they made, connects and runs
  // them through the server. With restore_key the served key's memory and protected area
  // are put back as they were before the local calls, for calls that change what later
  // calls need.
  void expect_both_ways(const std::vector<Case>& cases, const std::vector<Output>& outputs = {},
                        bool restore_key = false) {
    const keysim::KeyState before = keys_.state("served");
    for (const Case& c : cases) EXPECT_EQ(c.call(server_->folder().path() + "/"), c.expected) << "local " << c.what;
    for (const Output& o : outputs) {
      EXPECT_EQ(read_output(o.name), o.expected) << "local " << o.name;
      std::filesystem::remove(server_file(o.name));
    }
    if (restore_key) {
      keys_.update("served", [&](keysim::KeyState& key) {
        key.memory = before.memory;
        key.protected_area = before.protected_area;
      });
    }
    connect();
    for (const Case& c : cases) EXPECT_EQ(c.call(""), c.expected) << "served " << c.what;
    for (const Output& o : outputs) EXPECT_EQ(read_output(o.name), o.expected) << "served " << o.name;
  }
  std::string read_output(const std::string& name) const {
    return std::filesystem::exists(server_file(name)) ? server_->folder().read_file(name) : "<none>";
  }
};

class SameAsLocalOnAClockKey : public SameAsLocal {
 protected:
  std::uint8_t served_type() const override { return 6; }
};

// Lower-case hexadecimal of bytes.
std::string hex(const void* data, std::size_t n);
// The KeyPassword of two hexadecimal texts.
std::array<std::uint8_t, 8> key_password(const char* h1, const char* h2);
// What the key makes of data under key: each whole 8-byte piece deciphered, a rest dropped.
std::string deciphered(const std::array<std::uint8_t, 8>& key, const std::string& data);

}  // namespace lantest
