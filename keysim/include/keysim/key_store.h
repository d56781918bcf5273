// The folder of simulated keys (KEYSIM_DIR) and the device side of an exchange.
// Every operation locks the key's state file, loads it, works and saves it atomically,
// so several processes share one simulated key as they would share a real one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keysim/key_state.h"
#include "platform/file_lock.h"

namespace keysim {

inline constexpr const char* kPathPrefix = "sim:";

// Simulated devices of one kind that keep their state files in the same folder: device
// paths "<path_prefix><name>", state files "<name><file_suffix>". The user and master keys
// that the HID layer sees are kKeyFamily; a stand-in for another device library brings its
// own family, so its devices never show up as HID keys.
struct DeviceFamily {
  std::string_view path_prefix;
  std::string_view file_suffix;
};
inline constexpr DeviceFamily kKeyFamily{"sim:", ".key"};

// $KEYSIM_DIR, or empty when simulated keys are off.
std::string store_dir();

// Device paths ("sim:<name>") of the keys in the folder, sorted by name.
std::vector<std::string> list_paths(const std::string& dir, const DeviceFamily& family = kKeyFamily);
// File of a device path; empty when the path is not a simulated key's.
std::string state_file(const std::string& dir, const std::string& device_path,
                       const DeviceFamily& family = kKeyFamily);

// Whole-bus fault: the device list cannot be built (set with `keysim bus`).
bool device_list_fails(const std::string& dir);
bool set_device_list_fails(const std::string& dir, bool fails);

std::optional<KeyState> read_key(const std::string& file);
bool write_key(const std::string& file, const KeyState& key);  // create or replace
// Runs change under the file lock; the state is saved when change returns true. True when
// the key was loaded, change returned true and the state was saved.
bool update_key(const std::string& file, const std::function<bool(KeyState&)>& change);
// Removes the key's state file and its exchange log; false when there was no such key.
bool remove_key(const std::string& file);
// Exchange log beside the state file (lines "send <hex>" and "recv <hex>", whole reports).
std::string exchange_log_file(const std::string& file);
// Appends one line to that log; devices of other families log their own lines.
void append_exchange_log(const std::string& file, std::string_view line);

// Device side, as the HID simulator backend calls it. report[0] is the report id.
// set_feature needs the write report id 2 and hands the key the bytes after it (up to the
// 33-byte report length); get_feature puts the last answer at report[0..31], status first,
// and zeros in the rest of the caller's length. Each call is one locked load-act-save.
bool device_can_open(const std::string& file);
bool device_attributes(const std::string& file, std::uint16_t& vendor_id, std::uint16_t& product_id);
// One look at the key, as a real device's open gives its attributes with it: the key's
// vendor and product ids, or false when it cannot be opened.
bool device_open(const std::string& file, std::uint16_t& vendor_id, std::uint16_t& product_id);
bool device_set_feature(const std::string& file, const std::uint8_t* report, std::size_t length);
bool device_get_feature(const std::string& file, std::uint8_t* report, std::size_t length);
// The key's claim file (beside its state), whose flock claims the key for the whole of one
// holder's exchanges, as a real key's device node does; taken only as a plain file. Not the
// lock of a single operation, which the claim's holder takes too.
platform::files::LockFileName device_key_lock_file(const std::string& file);

}  // namespace keysim
