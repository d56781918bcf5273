// Text runs: the 16-byte plain block at the head of a file is run once per character with
// the character in register A (B, C and D start at 0 and carry over from one character to
// the next); the A values that come back, zeros left out, form the result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "keycore/user_key_commands.h"

namespace keyaccess {

inline constexpr std::size_t kTextHeadSize = 16;
inline constexpr std::size_t kLongestCallerText = 256;
// Longest results: each run stops adding characters once its result is this long.
inline constexpr std::size_t kFileTextResultLimit = 254;
inline constexpr std::size_t kCallerTextResultLimit = 255;

// One plain block run (command 0x03) on the registers, in whatever hold the caller's key
// needs; the registers change only when it returns 0.
using RunTextBlock = std::function<int(const std::uint8_t* block, KeyRegisters& registers)>;

// The bytes after the file's head (as many as the file held when it was opened) through
// the head. A file of 16 bytes or fewer gives the empty text. Stops once the result holds
// kFileTextResultLimit characters. kTextFileNotOpened, kFileTextHeadUnread, or the code of
// a failed run (result then unchanged).
int run_file_text(const std::string& file, const RunTextBlock& run, std::string& result);

// The characters of text through the head of file (zeros where the file is shorter than
// 16 bytes, as for run_file_text). The file is opened and its head read before the text's
// length is looked at: kTextFileNotOpened, kTextHeadUnread, then kTextTooLong above 256
// characters. The result keeps what fits beside its terminator in 256 bytes.
int run_caller_text(std::string_view text, const std::string& file, const RunTextBlock& run,
                    std::string& result);

}  // namespace keyaccess
