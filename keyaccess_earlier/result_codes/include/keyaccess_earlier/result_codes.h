// The result codes of the earlier key-access library and its device library, in one list:
// qorv_Ex3's own codes, and the codes of the stand-in NT_KEYDRV3, which qorv_Ex3 hands on
// as they come.
#pragma once

namespace qorv_ex3 {

inline constexpr int kDeviceLibraryMissing = -160;  // NT_KEYDRV3 or one of its entries
inline constexpr int kTextDeviceLibraryMissing = -82;  // the same, for the text exports
inline constexpr int kBadRange = -47;  // data-area range, negative values, missing buffers
inline constexpr int kSlotOutOfRange = -77;

}  // namespace qorv_ex3

namespace nt_keydrv3::sim {

inline constexpr int kNoKey = -1;          // no key, unknown key path, or it cannot be opened
inline constexpr int kSendFailed = -2;
inline constexpr int kReceiveFailed = -3;  // the command was carried out, its answer lost
inline constexpr int kRefused = -4;        // not for this key (a forced status, blocks with jumps
                                           // on a key whose type is not 3, reading a password)
inline constexpr int kWrongPassword = -5;
inline constexpr int kBadArgument = -6;    // a missing buffer, or a range outside the memory map

}  // namespace nt_keydrv3::sim
