// One user key opened for one command: the device, and the feature reports in which its
// commands go out and its answers come back, as the device itself declares them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/hid.h"

namespace jbelmarex {

struct HidKeyRecord {
  std::string path;
  std::unique_ptr<platform::hid::Device> device;
  std::uint8_t answer_report_id = 0;   // the device's first feature report
  std::uint8_t command_report_id = 0;  // its second
  std::size_t report_length = 0;       // with the report id
};

// Reads the device's feature reports into a record. nullopt when the device does not
// declare at least two feature reports, or a report length that we cannot handle.
std::optional<HidKeyRecord> make_hid_key_record(std::string path,
                                                std::unique_ptr<platform::hid::Device> device);

// Positions 1..n of `command` in the command report, the rest of the report zero.
bool send_feature_command(HidKeyRecord& record, const std::uint8_t* command, std::size_t n);
// The answer report read into reply[0..m-1]; bytes past the report read as 0.
bool receive_feature_reply(HidKeyRecord& record, std::uint8_t* reply, std::size_t m);

}  // namespace jbelmarex
