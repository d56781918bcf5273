// The simulated NT_KEYDRV3 keys behind the stand-in device library. They are simulated keys
// of their own family in $KEYSIM_DIR ("<name>.drv3", key paths "drv3:<name>"), so qorv_Ex_new
// never sees them; their 512 memory bytes hold the memory map of memory_map.h, and the
// cipher and instruction semantics are those of every simulated key. The fault settings of
// a key act on each entry call as they act on an exchange of a HID key.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keyaccess_earlier/result_codes.h"
#include "keysim/key_state.h"
#include "keysim/key_store.h"

namespace nt_keydrv3::sim {

inline constexpr keysim::DeviceFamily kFamily{"drv3:", ".drv3"};

// A key as it leaves the factory: all three passwords at keysim::kFactoryPassword, status
// and data area zero.
keysim::KeyState make_key(std::uint32_t id, std::uint8_t version = keysim::kUserKeyVersion,
                          std::uint8_t type = keysim::kJumpKeyType);

// Key paths of the attached keys, sorted; empty when the device list fails.
std::vector<std::string> key_paths();
// State file of a key path (null or empty: the first key); empty when there is no such key.
std::string key_file(const char* key_path);

// The key's side of the memory entries. Data-area reads need the read password, every
// write the write password as the key holds it when the write arrives; the passwords
// themselves are never read back.
int read_memory(const keysim::KeyState& key, std::int32_t address, std::int32_t length,
                const std::uint8_t* password, std::uint8_t* out);
int write_memory(keysim::KeyState& key, std::int32_t address, std::int32_t length,
                 const std::uint8_t* password, const std::uint8_t* data);
// Clears the status byte under the off-lamp password.
int lamps_off(keysim::KeyState& key, const std::uint8_t* password);

// One entry call on a key: locks its state file, applies its faults, logs `what` (the
// entry's name and its arguments, never a password) when the key logs, runs `command` and
// saves the state. Outputs of a call are to be written only when it returns 0.
int call_key(const char* key_path, std::string_view what,
             const std::function<int(keysim::KeyState&)>& command);

}  // namespace nt_keydrv3::sim
