// Result codes of qorv_Ex3 itself; every other code is the device library's.
#pragma once

namespace qorv_ex3 {

inline constexpr int kDeviceLibraryMissing = -160;  // NT_KEYDRV3 or one of its entries
inline constexpr int kTextDeviceLibraryMissing = -82;  // the same, for the text exports
inline constexpr int kBadRange = -47;  // data-area range, negative values, missing buffers
inline constexpr int kSlotOutOfRange = -77;

}  // namespace qorv_ex3
