// The client branch of the decode-key and run exports: when this process is a LAN client,
// each export sends its request to the server instead of touching a key. On success the
// forwarders set the registers from the reply; on failure they leave them as they were.
#pragma once
#include <cstdint>

#include "keyaccess/user_key_commands.h"

namespace qorv_ex::lan {

int forward_e_ini();
int forward_set_auth(const char* h1, const char* h2);
int forward_cal(const char* file_name, std::int32_t offset, keyaccess::KeyRegisters& registers);
int forward_cal_2(const char* file_name, std::int32_t offset, std::int32_t length,
                  keyaccess::KeyRegisters& registers, std::int32_t max_blocks);
int forward_calculate(const std::uint8_t* block, keyaccess::KeyRegisters& registers);
// CalculateEx and Calculate_2.
int forward_calculate_ex(const char* file_name, keyaccess::KeyRegisters& registers);
int forward_calculate_ex_2(const std::uint8_t* buffer, std::int32_t length,
                           keyaccess::KeyRegisters& registers, std::int32_t max_blocks);
int forward_calculate_ex_3(const char* file_name, std::int32_t offset, std::int32_t length,
                           keyaccess::KeyRegisters& registers, std::int32_t max_blocks);

}  // namespace qorv_ex::lan
