// The entries of the device library NT_KEYDRV3, through which qorv_Ex3 reaches its keys.
// Every entry returns 0 for success or one of the device library's own codes. Key paths
// are texts of at most 259 characters (empty: the first key found); passwords and cipher
// keys are 8 bytes.
#pragma once
#include <array>
#include <cstdint>

namespace nt_keydrv3 {

inline constexpr const char* kLibraryName = "NT_KEYDRV3";
inline constexpr int kKeyPathSize = 260;  // with the terminating zero
inline constexpr int kPasswordSize = 8;
inline constexpr int kGuidSize = 16;
inline constexpr int kBlockSize = 16;

using GetIDVersionEntry = int(std::int32_t* id, std::int32_t* version, const char* key_path);
using EDecEntry = int(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output,
                      const char* key_path);
using CalculateEntry = int(const std::uint8_t* block, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                           std::uint8_t* d, const char* key_path);
using ReadEntry = int(std::uint8_t* buffer, std::int32_t address, std::int32_t length,
                      const std::uint8_t* password, const char* key_path);
using WriteEntry = int(const std::uint8_t* buffer, std::int32_t address, std::int32_t length,
                       const std::uint8_t* password, const char* key_path);
using GetIDExEntry = int(std::int32_t* id1, std::int32_t* id2, std::int32_t* type, const char* key_path);
using FindPortEntry = int(std::int32_t index, char* key_path);
using CalculateExEntry = int(const std::uint8_t* block, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                             std::uint8_t* d, const char* key_path, std::uint8_t start_slot,
                             std::int32_t* flow, std::int8_t* jump_offset, std::uint8_t* position);
using LockVersionEntry = int(std::int32_t a, std::int32_t b);
using OffLambEntry = int(const std::uint8_t* password, const char* key_path);
using GetHidGuidEntry = int(std::uint8_t* guid);
using EnableHookEntry = int(std::int32_t value);
using DisableHookEntry = int();

// The entry names in the order in which they are bound.
inline constexpr std::array<const char*, 13> kEntryNames = {
    "NT_GetIDVersion", "NT_E_Dec", "NT_Calculate", "Read",          "Write",
    "NT_GetIDEx",      "FindPort", "NT_CalculateEx", "NT_LOCKVersion", "NT_OffLamb",
    "GetHidGuid",      "enablehook", "disablehook"};

}  // namespace nt_keydrv3
