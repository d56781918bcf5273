// Result codes of block runs and of the files they read.
#pragma once

namespace keyaccess::runs {

inline constexpr int kFileOpenFailed = -201;       // the named file cannot be opened
inline constexpr int kFileReadFailed = -204;       // reading the file failed, or it is too short
inline constexpr int kJumpOutsideSet = -1001;      // a jump target below 0 or past the length
inline constexpr int kBlockLimitExceeded = -1161;  // more block runs than the caller allowed

}  // namespace keyaccess::runs
