// Result codes of the file and folder deciphering routines.
#pragma once

namespace keyaccess {

inline constexpr int kFileNotOpened = -201;     // an input cannot be opened (key files: or an output created)
inline constexpr int kTailReadFailed = -203;    // reading the text tail of a key file failed
inline constexpr int kPieceReadFailed = -204;   // reading a piece or the 16-byte head failed
inline constexpr int kFileWriteFailed = -205;
inline constexpr int kOutputNotCreated = -206;  // the output of a file decipher cannot be created
inline constexpr int kKeyVersionRefused = -555; // folder decoding needs a key of version 16
inline constexpr int kFolderNotFound = -557;

inline constexpr int kFolderKeyVersion = 16;

}  // namespace keyaccess
