// One user key opened for one command: the device, and the feature reports in which its
// commands go out and its answers come back, as the device itself declares them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "keyaccess/hid_key_transport.h"
#include "platform/hid.h"

namespace jbelmarex {

struct HidKeyRecord {
  std::string path;
  std::unique_ptr<platform::hid::Device> device;
  // Answers in the device's first feature report, commands in its second.
  keyaccess::KeyReports reports;
};

// Reads the device's feature reports into a record. nullopt when the device does not
// declare at least two feature reports, or a report length that we cannot handle.
std::optional<HidKeyRecord> make_hid_key_record(std::string path,
                                                std::unique_ptr<platform::hid::Device> device);

}  // namespace jbelmarex
