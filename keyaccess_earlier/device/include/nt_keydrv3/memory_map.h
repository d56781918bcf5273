// Key memory of an NT_KEYDRV3 key as its Read and Write entries address it: the status byte
// whose bits drive eight lamps, three passwords and the data area.
#pragma once
#include <cstdint>

namespace nt_keydrv3 {

inline constexpr std::int32_t kStatusAddress = 0;            // bit n-1 is lamp n
inline constexpr std::int32_t kOffLampPasswordAddress = 1;   // 1-8
inline constexpr std::int32_t kReadPasswordAddress = 9;      // 9-16
inline constexpr std::int32_t kWritePasswordAddress = 17;    // 17-24
inline constexpr std::int32_t kDataAreaAddress = 25;         // data offset o at 25 + o
inline constexpr std::int32_t kDataAreaSize = 486;           // offsets 0-485
inline constexpr std::int32_t kMemoryEnd = kDataAreaAddress + kDataAreaSize;  // 511

}  // namespace nt_keydrv3
