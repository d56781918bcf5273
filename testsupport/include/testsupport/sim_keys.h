// Simulated keys for one test: a fresh KEYSIM_DIR for the life of the object, and helpers
// that plug in keys, set their faults and look at their state and exchange log.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keysim/key_state.h"
#include "testsupport/scratch_dir.h"

namespace testsupport {

// One line of a key's exchange log: a report sent to the key or read from it.
struct Exchange {
  enum class Direction { Send, Receive };
  Direction direction = Direction::Send;
  std::vector<std::uint8_t> report;  // as it crossed: report id or status byte at [0]
};

class SimKeys {
 public:
  SimKeys();
  SimKeys(const SimKeys&) = delete;
  SimKeys& operator=(const SimKeys&) = delete;

  const std::string& dir() const { return dir_.path(); }
  static std::string path(const std::string& name);  // "sim:<name>"
  std::string file(const std::string& name) const;   // its state file

  // Plug in a key; the result is its device path. Throws when the key cannot be written.
  std::string add_user_key(const std::string& name, std::uint32_t id,
                           std::uint8_t version = keysim::kUserKeyVersion,
                           std::uint8_t type = keysim::kJumpKeyType);
  std::string add_master_key(const std::string& name, std::uint32_t id);
  void remove(const std::string& name);

  void provision(const std::string& name, std::uint32_t code1, std::uint32_t code2);
  void set_faults(const std::string& name, const keysim::FaultSettings& faults);
  void set_logging(const std::string& name, bool on);
  void set_device_list_fails(bool fails);
  // Any other change to a key's state, made under its lock.
  void update(const std::string& name, const std::function<void(keysim::KeyState&)>& change);

  keysim::KeyState state(const std::string& name) const;
  // Turn logging on first (set_logging); the log is empty until then.
  std::vector<Exchange> exchanges(const std::string& name) const;
  // Only the reports sent to the key, without their report id.
  std::vector<std::vector<std::uint8_t>> sent_requests(const std::string& name) const;
  void clear_log(const std::string& name);

 private:
  ScratchDir dir_;
  ScopedEnv env_;
};

}  // namespace testsupport
