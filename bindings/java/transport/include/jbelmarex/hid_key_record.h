// One user key opened for one command: the device, and the feature reports in which its
// commands go out and its answers come back, as the device itself declares them (answers in
// its first feature report, commands in its second).
#pragma once
#include <memory>
#include <optional>

#include "keycore/hid_key_transport.h"
#include "platform/hid.h"

namespace jbelmarex {

using HidKeyRecord = keyaccess::HidKeyAccess::OpenedKey;

// Reads the device's feature reports into a record. nullopt when the device does not
// declare at least two feature reports, or a report length that we cannot handle.
std::optional<HidKeyRecord> make_hid_key_record(std::unique_ptr<platform::hid::Device> device);

}  // namespace jbelmarex
