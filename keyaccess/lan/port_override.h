// The per-user port override: when a process has enabled it, ConnectServer and
// StartServer take the port from the registry value CommPort instead of their argument.
#pragma once

namespace qorv_ex::lan {

inline constexpr const char* kPortOverrideKey = "Software\\CustomPort\\KeyCommPort";
inline constexpr const char* kPortOverrideValue = "CommPort";

// The port to use: the registry value (its first four bytes, little-endian) when the
// override is enabled and the value exists and holds at most four bytes, else port.
int ReadPortOverride(int port);
// SetPortByReg: enables (non-zero) or disables the override for this process.
int set_port_override(int enable);

}  // namespace qorv_ex::lan
