// The client branch of the key exports: when this process is a LAN client, each export
// sends its request to the server instead of touching a key.
#pragma once
#include <cstdint>

namespace qorv_ex::lan {

inline constexpr int kNotConnected = -1095;

bool client_active();

int forward_find_port(int index, char* path);
int forward_get_id_version(std::int32_t* id, std::int32_t* version);
int forward_get_version_2(std::int32_t* type);

}  // namespace qorv_ex::lan
