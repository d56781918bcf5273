// The result codes of key access and LAN key sharing: every code that the key-access
// library, the Java binding and the shared core return, in one list. LAN sharing's own codes
// come last; a program that is no LAN client or server never receives them.
#pragma once

#include "platform/named_lock.h"

namespace keyaccess {

// The key and its exchange.
inline constexpr int kNoKey = -92;          // no key found, or its path cannot be opened
inline constexpr int kSendFailed = -93;
inline constexpr int kReceiveFailed = -94;
inline constexpr int kKeyRefused = -95;     // the key's status byte refuses the command
inline constexpr int kKeyLockUnavailable = -161;  // the user-key lock or the key itself cannot be locked
static_assert(kKeyLockUnavailable == platform::kKeyLockUnavailable);

// The user key's commands.
inline constexpr int kAddressOutOfRange = -81;
inline constexpr int kWriteNotAcknowledged = -82;
inline constexpr int kReadRefused = -83;
inline constexpr int kProtectedCountTooLarge = -87;
inline constexpr int kProtectedReadRefused = -32;
// The key refused a protected write (status 0xFF): wrong password, or a piece outside the
// region that password covers.
inline constexpr int kProtectedWriteRefused = -32;

// Memory strings, slot keys and the protected area.
inline constexpr int kStringOutOfRange = -47;
inline constexpr int kSlotOutOfRange = -77;
// A password change whose second half could not be confirmed: the key may hold the new
// first half with the old second half (or the whole new password).
inline constexpr int kPasswordMayBeHalfChanged = -34;

// Deciphering of files, key files and folders.
inline constexpr int kFileNotOpened = -201;     // an input cannot be opened (key files: or an output created)
inline constexpr int kTailReadFailed = -203;    // reading the text tail of a key file failed
inline constexpr int kPieceReadFailed = -204;   // reading a piece or the 16-byte head failed
inline constexpr int kFileWriteFailed = -205;
inline constexpr int kOutputNotCreated = -206;  // the output of a file decipher cannot be created
inline constexpr int kKeyVersionRefused = -555; // folder decoding needs a key of version 16
inline constexpr int kFolderNotFound = -557;

// Text runs.
inline constexpr int kTextFileNotOpened = -201;
inline constexpr int kTextHeadUnread = -203;      // the head of the caller's text run
inline constexpr int kFileTextHeadUnread = -204;  // the head of a file's own text run
inline constexpr int kTextTooLong = -213;

}  // namespace keyaccess

// Block runs and the files they read.
namespace keyaccess::runs {

inline constexpr int kFileOpenFailed = -201;       // the named file cannot be opened
inline constexpr int kFileReadFailed = -204;       // reading the file failed, or it is too short
inline constexpr int kJumpOutsideSet = -1001;      // a jump target below 0 or past the length
inline constexpr int kBlockLimitExceeded = -1161;  // more block runs than the caller allowed

}  // namespace keyaccess::runs

// LAN key sharing.
namespace qorv_ex::lan {

inline constexpr int kSendReceiveFailed = -1088;
inline constexpr int kRequestNotHandled = -1092;  // unknown code, or a request refused as malformed
inline constexpr int kNotConnected = -1095;
inline constexpr int kListenSocketFailed = -1098;
inline constexpr int kListenFailed = -2002;
inline constexpr int kNoClient = -2005;
inline constexpr int kClientIndexOutOfRange = -2006;
inline constexpr int kCloseFailed = -2009;
inline constexpr int kEchoDiffers = -2022;
inline constexpr int kServedKeyUnfit = -2028;
inline constexpr int kServerRefused = -2107;  // type query failed, or the info window refused a text

}  // namespace qorv_ex::lan
