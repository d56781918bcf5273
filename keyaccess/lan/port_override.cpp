/*
 * Swaps the caller's port for a number from the registry while a process-wide switch is on. The
 * registry is asked on each call, and the caller's port comes back when the value is missing or
 * too long.
 */
#include "lan/port_override.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include "platform/registry.h"

namespace qorv_ex::lan {

namespace {

std::atomic<int> override_enabled{0};

// The value's bytes as the system stores them, whatever its type.
std::vector<std::uint8_t> value_bytes(const platform::registry::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::vector<std::uint8_t> bytes(text->begin(), text->end());
    // The ending zero counts towards the limit of four: "80" is the bytes 38 30 00 and reads as
    // 0x3038, or 12344, while "8080" makes five and is passed over.
    bytes.push_back(0);
    return bytes;
  }
  if (const auto* number = std::get_if<std::uint32_t>(&value)) {
    std::vector<std::uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(*number >> (8 * i));
    return bytes;
  }
  return std::get<platform::registry::Binary>(value);
}

}  // namespace

int ReadPortOverride(int port) {
  if (override_enabled.load() == 0) return port;
  const auto value =
      platform::registry::get_value(platform::registry::Hive::CurrentUser, kPortOverrideKey, kPortOverrideValue);
  if (!value) return port;
  const std::vector<std::uint8_t> bytes = value_bytes(*value);
  if (bytes.size() > 4) return port;
  // Bytes that the value lacks stay zero, so 90 1F gives 0x1F90, or 8080.
  std::uint8_t buffer[4] = {};
  std::memcpy(buffer, bytes.data(), bytes.size());
  return std::int32_t(std::uint32_t(buffer[0]) | std::uint32_t(buffer[1]) << 8 | std::uint32_t(buffer[2]) << 16 |
                      std::uint32_t(buffer[3]) << 24);
}

int set_port_override(int enable) {
  override_enabled.store(enable);
  return enable;
}

}  // namespace qorv_ex::lan
