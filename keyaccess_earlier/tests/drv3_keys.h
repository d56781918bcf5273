// Simulated NT_KEYDRV3 keys for one test, in a fresh KEYSIM_DIR, with their entry log.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keysim/key_state.h"
#include "testsupport/sim_keys.h"

namespace qorv_ex3_test {

// The factory password of every NT_KEYDRV3 key as two hexadecimal texts.
inline constexpr const char* kFactory1 = "5A3C9E17";
inline constexpr const char* kFactory2 = "5A3C9E17";

class Drv3Keys {
 public:
  // Plugs in a key that logs its entry calls; returns its key path.
  std::string add(const std::string& name, std::uint32_t id = 1, std::uint8_t version = keysim::kUserKeyVersion,
                  std::uint8_t type = keysim::kJumpKeyType);
  std::string file(const std::string& name) const;
  void update(const std::string& name, const std::function<void(keysim::KeyState&)>& change);
  keysim::KeyState state(const std::string& name) const;
  void set_faults(const std::string& name, const keysim::FaultSettings& faults);
  // Data-area bytes written straight into the key (offset o at key address 25 + o).
  void put_data(const std::string& name, int offset, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> data(const std::string& name, int offset, int length) const;

  // Entry calls the key received since the last clear: "Read 25 19", "NT_E_Dec", ...
  std::vector<std::string> log(const std::string& name) const;
  void clear_log(const std::string& name);
  void set_device_list_fails(bool fails) { keys_.set_device_list_fails(fails); }
  // A master key beside the NT_KEYDRV3 keys, for the compiler library.
  void add_master_key(const std::string& name, std::uint32_t id) { keys_.add_master_key(name, id); }

 private:
  testsupport::SimKeys keys_;
};

}  // namespace qorv_ex3_test
