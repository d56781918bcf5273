// The folder of simulated keys (KEYSIM_DIR) and the device side of an exchange.
// Every operation locks the key's state file, loads it, works and saves it atomically,
// so several processes share one simulated key as they would share a real one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keysim/key_state.h"

namespace keysim {

inline constexpr const char* kPathPrefix = "sim:";

// $KEYSIM_DIR, or empty when simulated keys are off.
std::string store_dir();

// Device paths ("sim:<name>") of the keys in the folder, sorted by name.
std::vector<std::string> list_paths(const std::string& dir);
// File of a device path; empty when the path is not a simulated key's.
std::string state_file(const std::string& dir, const std::string& device_path);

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

// Device side, as the HID simulator backend calls it. report[0] is the report id.
// set_feature needs the write report id 2 and hands the key the bytes after it (up to the
// 33-byte report length); get_feature puts the last answer at report[0..31], status first,
// and zeros in the rest of the caller's length. Each call is one locked load-act-save.
bool device_can_open(const std::string& file);
bool device_attributes(const std::string& file, std::uint16_t& vendor_id, std::uint16_t& product_id);
bool device_set_feature(const std::string& file, const std::uint8_t* report, std::size_t length);
bool device_get_feature(const std::string& file, std::uint8_t* report, std::size_t length);

}  // namespace keysim
