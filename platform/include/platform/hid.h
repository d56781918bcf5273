// HID devices driven by feature reports. The backend of real keys is hidapi (hidraw); the
// simulator adds its own backend (device paths that start with "sim:") where a build links it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace platform::hid {

enum class Access { None, ReadWrite };  // None: attributes only, like an open without rights

class Device {
 public:
  virtual ~Device() = default;
  virtual bool attributes(std::uint16_t& vendor_id, std::uint16_t& product_id) = 0;
  // Feature report length including the report id; 0 when the capabilities are unknown.
  virtual std::size_t feature_report_length() = 0;
  // Report ids of the device's feature reports, in the order the device declares them.
  virtual std::vector<std::uint8_t> feature_report_ids() = 0;
  // report[0] holds the report id; length is the whole report.
  virtual bool set_feature(const std::uint8_t* report, std::size_t length) = 0;
  virtual bool get_feature(std::uint8_t* report, std::size_t length) = 0;
  // The file whose flock claims the key (platform/key_claim.h): one file for every process
  // and user that can open the device.
  virtual files::LockFileName key_lock_file() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool owns(const std::string& path) const = 0;
  // Paths of the present HID interfaces; nullopt when the list cannot be built.
  virtual std::optional<std::vector<std::string>> enumerate() = 0;
  virtual std::unique_ptr<Device> open(const std::string& path, Access access) = 0;
};

// Every present HID interface: real devices first, then those of added backends in the
// order they were added.
std::optional<std::vector<std::string>> enumerate();
// A path belongs to the last added backend that owns it; every other path is a real device.
std::unique_ptr<Device> open(const std::string& path, Access access);

// Adds a backend for the rest of the process (once, however often it is added).
void add_backend(Backend& backend);

}  // namespace platform::hid
